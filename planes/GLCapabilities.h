#pragma once

#include <QString>

// What the drawing needs beyond OpenGL 1.1, decided from the entry points that the extension
// loader found. A loader that failed leaves them all null; nothing may then call them.
struct GLCapabilities
{
    // Which entry points are there (not null).
    struct EntryPoints
    {
        bool genFramebuffers = false;
        bool bindFramebuffer = false;
        bool framebufferTexture2D = false;
        bool deleteFramebuffers = false;
        bool generateMipmap = false;
        bool blendFuncSeparate = false;
    };

    // Render targets: without them a plane keeps its data and its depth rectangle but is never
    // shown.
    bool framebufferObjects = false;
    // Coverage blended apart from colour; without it colour and coverage blend alike.
    bool separateBlend = false;

    static GLCapabilities decide(const EntryPoints& loaded);
    // The entry points of the current process, as the loader left them.
    static EntryPoints loaded();
    // Both of the above: what this process can use now.
    static GLCapabilities current() { return decide(loaded()); }

    // One line naming what is missing and what is done without it; empty when nothing is.
    QString missingLine() const;
};
