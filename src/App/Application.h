#pragma once

#include <QString>

// The interface's start: the main window. (main.cpp starts a command headless, or the
// gallery, when the arguments ask for one.)
class Application
{
public:
    static int main(int argc, char* argv[]);
    // `glimmet FILE`: the one argument is an image file or a document (PDF, SVG), which the
    // scanner opens on.
    static bool opensImage(int argc, char* argv[]);
    // A later start's request: the window comes to the front and, given an image, the
    // scanner opens on it.
    static void handleRequest(const QString& imagePath);
};
