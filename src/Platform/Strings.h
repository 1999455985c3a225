#pragma once

#include <QString>

// The application's string tables: id-based translations compiled into the binary.
// English is always installed underneath the user's language, so every key has a text.
class Strings
{
public:
    // Installs the tables into the running QCoreApplication (once; later calls do nothing).
    static void install();
    // The text of a key such as "t_no_data" (the key itself when no table has it).
    static QString text(const char* key);
    // The text of a key that shows a count: `n` takes the place of %n, in the plural form
    // the language has for it ("1 code deleted", "3 codes deleted").
    static QString text(const char* key, int n);
};
