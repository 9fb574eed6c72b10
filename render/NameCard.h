// A person without a photo takes part as their name card: the empty slot's picture with their name
// across it, in the caption face, made wherever a photo would be (the strip's thumbnail, the reveal).
#pragma once

#include "gfx/Image.h"

#include <mutex>

class CNameCards {
public:
    // Cards drawn on a copy of `placeholder`.
    explicit CNameCards(const CImage& placeholder);
    CNameCards(const CNameCards&) = delete;
    CNameCards& operator=(const CNameCards&) = delete;

    // The cards' proportions: the placeholder's.
    CSize Shape() const { return m_shape; }
    // `name`'s card, `size` large; what follows a "（" (the group or ID that tells two people of one
    // name apart) goes on a line of its own. Safe from any thread.
    CImage Make(const CString& name, CSize size) const;

private:
    CSize m_shape;
    mutable std::mutex m_lock;
    CImage m_placeholder; // [m_lock]
    mutable CImage m_background; // [m_lock] the placeholder at the last size asked for
};
