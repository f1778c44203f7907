#pragma once
// Small interfaces that let tweens and animation clips drive drawn things without knowing their kind:
// sprite renderers, UI images and texts are Tintable; UI texts are TextHolders.
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Tintable {
public:
    virtual ~Tintable() = default;
    // The colour multiplied into what is drawn (alpha included).
    virtual Color color() const = 0;
    virtual void setColor(Color c) = 0;
};

class TextHolder {
public:
    virtual ~TextHolder() = default;
    // The text as written, rich-text tags included.
    virtual const std::string& text() const = 0;
    virtual void setText(std::string text) = 0;
};

}  // namespace engine
