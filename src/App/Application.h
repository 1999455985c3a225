#pragma once

// Process entry: a command runs headless (no display needed); no command starts the
// interface.
class Application
{
public:
    static int main(int argc, char* argv[]);
};
