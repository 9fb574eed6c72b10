// Handles the decoders and the text layout make once per thread, on first use.
//
// They are plain pointers, not objects with destructors: a thread's own objects destroyed at its exit
// are not safe on every platform (two of them corrupt each other under mingw-w64's GCC). Each thread
// that uses them holds a CThreadHandles for its lifetime, which releases them as the thread ends;
// the main thread's last as long as the process.
#pragma once

// Releases every handle the calling thread made; each is made again if the thread asks once more.
void ReleaseThreadHandles();

class CThreadHandles {
public:
    CThreadHandles() = default;
    CThreadHandles(const CThreadHandles&) = delete;
    CThreadHandles& operator=(const CThreadHandles&) = delete;
    ~CThreadHandles() { ReleaseThreadHandles(); }
};

// Registers one slot of the calling thread's, to be released by ReleaseThreadHandles.
void HoldForThread(void* slot, void (*release)(void* slot));

// One handle a thread, freed with `Free`. Declared thread_local; it has no destructor of its own.
template <typename T, auto Free> class ThreadHandle {
public:
    T* get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    void reset(T* handle = nullptr)
    {
        if (m_handle)
            Free(m_handle);
        m_handle = handle;
        if (handle && !m_held) {
            m_held = true;
            HoldForThread(this, [](void* slot) {
                auto* self = static_cast<ThreadHandle*>(slot);
                self->reset();
                self->m_held = false;
            });
        }
    }

private:
    T* m_handle = nullptr;
    bool m_held = false;
};
