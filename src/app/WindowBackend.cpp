#include "app/WindowBackend.h"

namespace qm {

void WindowBackend::setTextInput(std::optional<Rect> field)
{
    if (field == field_)
        return;
    field_ = field;
    if (!field) {
        window_->stopTextInput();
        return;
    }
    // The window takes the field in canvas units with the origin at the bottom left.
    window_->startTextInput({field->x, kCanvasHeight - field->y - field->h, field->w, field->h});
}

}
