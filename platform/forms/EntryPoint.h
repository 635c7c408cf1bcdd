#pragma once

namespace platform {

// What the process was started with: each backend's own, and the program
// reads none of it.
struct EntryArguments;

} // namespace platform

// The program's graphical entry point, called by the platform once the
// window system and the application object are up. Its result is the
// process's exit code.
int GuiMain(const platform::EntryArguments &arguments);
