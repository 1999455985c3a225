#pragma once

// The interface's start: the main window, or the gallery with --gallery. (main.cpp runs a
// command headless instead when the arguments name one.)
class Application
{
public:
    static int main(int argc, char* argv[]);
};
