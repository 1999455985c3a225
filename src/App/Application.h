#pragma once

#include <QString>

// The interface's start: the main window. (main.cpp starts a command headless, or the
// gallery, when the arguments ask for one.)
class Application
{
public:
    static int main(int argc, char* argv[]);
    // `glimmet IMAGE`: the one argument is an image file, which the scanner opens on.
    static bool opensImage(int argc, char* argv[]);
    // A later start's request: the window comes to the front and, given an image, the
    // scanner opens on it.
    static void handleRequest(const QString& imagePath);
};
