#pragma once

#include "Tables.h"

namespace qm::content_check {

// Ids that every list must hold unique, texts in both languages, and the ids the screens ask for.
void checkScreenTexts(Context& context);
// Story: one row per chapter of the volume tables, ids, numbers, titles; StoryId agrees with it.
void checkStories(Context& context);
// Sub: ids, tags, categories, prices, conditions, sets; the per-pair lists mirror it.
void checkSideStories(Context& context);
// Item lists: kinds, prices, image names, stacking numbers, size classes, sets, conditions.
void checkItems(Context& context);
// The first-start outfits of the player record and the default tops and bottoms resolve to
// free, released rows of the right kind.
void checkDefaults(Context& context);
// assets/scene.json: settings, ending list, announced volumes, string table.
void checkSceneSettings(Context& context);
// assets/online/seed.json: news, released stories and items.
void checkOnlineSeed(Context& context);
// Shop pictures, wallpaper textures and visitor pictures of rows, wherever the art of their
// family (folder and first word of the name) has begun; shop pictures that no row names.
void checkPictures(Context& context);
// The English of the lists, the scene settings and the layouts keeps to the glossary: no
// retired wording ("sub story", "book mark" …).
void checkWording(Context& context);
// Scenario sheets in both languages for every chapter and side story; speakers and textures.
void checkBooks(Context& context);

}
