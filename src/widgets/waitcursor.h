#pragma once
// The wait cursor of a long operation, shown while the guard lives.

namespace kb {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    // Gives the cursor back early, e.g. before a message is shown.
    void release();

private:
    bool m_active = true;
};

} // namespace kb
