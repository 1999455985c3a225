#pragma once

#include "Kit/Navigation/ViewController.h"

#include <memory>

class ManagedObjectContext;
class QTemporaryDir;

// Every control and cell of the kit, once in the light and once in the dark appearance,
// to look at and try by hand: `glimmet --gallery`. Its codes live in a throw-away store,
// never in the user's.
class Gallery : public ViewController
{
    Q_OBJECT

public:
    explicit Gallery(QWidget* parent = nullptr);
    ~Gallery() override;

    // Opens the gallery window and runs until it is closed.
    static int run();

    ManagedObjectContext* context() const { return m_context.get(); }

private:
    QWidget* makePane(bool dark);

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<ManagedObjectContext> m_context;
};
