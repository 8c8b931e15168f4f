#pragma once

/** Counts the windows that the X server creates at the top of its screen while this lives, every
    program's: a native window made and at once taken away again is counted too. */
class NewWindowCounter
{
public:
    NewWindowCounter();
    ~NewWindowCounter();

    bool isWatching() const noexcept { return display != nullptr; }

    /** Windows created since the last call. Message thread. */
    int count();

private:
    void* display; // X11's Display, kept out of the tests' headers (X11 defines KeyPress)

    NewWindowCounter (const NewWindowCounter&) = delete;
    NewWindowCounter& operator= (const NewWindowCounter&) = delete;
};
