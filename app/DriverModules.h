#pragma once

// The OpenGL driver modules (Mesa's */dri/*.so) are unloaded when the window system's connection
// closes at exit. Leaks the driver keeps for the process's life are then reported by the leak
// checker from addresses of a module that is gone, which no suppression can name; in a
// sanitizer build the loaded drivers are kept mapped until the process ends, so their reports
// carry the driver's name and the suppression for it applies.
namespace DriverModules {

// Marks every driver module loaded so far as never to be unloaded; does nothing outside a
// sanitizer build. Returns how many were marked.
int keepLoaded();

} // namespace DriverModules
