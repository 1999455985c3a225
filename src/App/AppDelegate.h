#pragma once
class AppDelegate { public: bool didFinishLaunching() { return true; } void willTerminate() {} };
