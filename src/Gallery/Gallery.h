#pragma once

#include "Kit/Navigation/ViewController.h"

#include <QList>
#include <memory>

class Code;
class ManagedObjectContext;
class QTemporaryDir;

// A developer's tool, not part of the shipped screens: every control and cell of the kit,
// once in the light and once in the dark appearance, to look at and try by hand
// (`glimmet --gallery`). Its codes live in a throw-away store, never in the user's.
class Gallery : public ViewController
{
    Q_OBJECT

public:
    explicit Gallery(QWidget* parent = nullptr);
    ~Gallery() override;

    // Whether the process arguments ask for the gallery.
    static bool wanted(int argc, char* argv[]);
    // The process's start for the gallery: opens its window and runs until it is closed.
    static int main(int argc, char* argv[]);

    ManagedObjectContext* context() const { return m_context.get(); }

private:
    // The codes the cells show: a link with an address, the same link, a barcode.
    QList<std::shared_ptr<Code>> makeCodes();
    QWidget* makePane(bool dark, const QList<std::shared_ptr<Code>>& codes);

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ManagedObjectContext> m_context;
};
