#pragma once

#include <QString>

// The display-list blocks of built fonts, kept per OpenGL context so that every plane of a
// context shares one block per face instead of tessellating the glyphs again. A context's entries
// go when the context is destroyed; their lists die with it (or are released first while it is
// still current).
class FontCache
{
public:
    using Release = void (*)(unsigned int listBase);

    // The block built for `key` in the current context, 0 when there is none (or no context).
    static unsigned int find(const QString& key);
    // Keeps the block for the current context; false (and nothing kept) without a current context.
    static bool insert(const QString& key, unsigned int listBase, Release release);
    // Blocks held over all contexts.
    static int size();
};
