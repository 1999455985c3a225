#pragma once

// The interface's start: the main window. (main.cpp starts a command headless, or the
// gallery, when the arguments ask for one.)
class Application
{
public:
    static int main(int argc, char* argv[]);
};
