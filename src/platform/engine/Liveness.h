#pragma once

namespace qm {

class Object;

// Calls onEnable / onDisable on the components below `top` (itself included) whose object
// became live or stopped being live. Handlers may change the tree: the calls are collected
// first, and each is checked again just before it is made.
void refreshLiveness(Object& top);

}
