// Linked into the test programs and the sanitized game only. SDL unloads its video and
// sound drivers when it quits (Mesa, the GL and EGL loaders, X11, dbus ...), and what those
// libraries hold until exit then looks leaked, with stacks through modules that are gone,
// so no suppression could name them. Kept loaded, their memory stays reachable and any
// report names its libraries.
extern "C" int dlclose(void*) { return 0; }
