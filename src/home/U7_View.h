#pragma once

#include "platform/engine/Behaviour.h"

#include <string_view>

namespace qm {

class Object;

// The document viewer: the title and the scrolling body of one row of the content list U7 (the
// terms of use, the privacy policy, the licence notices), over the settings or the terms.
class U7_View : public BehaviourOf<U7_View> {
public:
    static constexpr std::string_view kTypeName = "U7_View";

    bool flg = false;

    void declare() override;

    // Shows document `no`; a number without a row shows an empty title and body.
    void init(int no);
    void close();
    void closeNotDestroy();
};

// Copies the viewer template under `parent` and shows document `no` in it. Null, with a log
// line, when the template is missing or carries no viewer.
U7_View* openDocumentViewer(ObjectPtr const& view_popup, Object& parent, int no);

}
