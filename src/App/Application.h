#pragma once

// The interface's start: the main window, or the gallery with --gallery. (main.cpp runs a
// command headless instead when the arguments name one.)
class Application
{
public:
    static int main(int argc, char* argv[]);
    // `glimmet IMAGE`: the one argument is an image file, which the scanner opens on.
    static bool opensImage(int argc, char* argv[]);
};
