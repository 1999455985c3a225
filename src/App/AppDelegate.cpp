#include "App/AppDelegate.h"

#include "App/FKInitialVC.h"
#include "App/MainStoryboard.h"
#include "App/WindowGeometry.h"
#include "Kit/Navigation/AppWindow.h"
#include "Kit/Navigation/Storyboard.h"
#include "Kit/Navigation/ViewController.h"
#include "Model/AMCoreData.h"
#include "Model/PersistentContainer.h"
#include "Platform/Analytics.h"
#include "Platform/UpdateCheck.h"

namespace {
AppDelegate* g_shared = nullptr;
}

AppDelegate::AppDelegate()
{
    g_shared = this;
}

AppDelegate::~AppDelegate()
{
    if (g_shared == this)
        g_shared = nullptr;
}

AppDelegate* AppDelegate::shared()
{
    return g_shared;
}

bool AppDelegate::didFinishLaunching()
{
    Analytics::configure();
    UpdateCheck::start();
    return true;
}

void AppDelegate::setWindow(AppWindow* window)
{
    m_window = window;
}

void AppDelegate::showInitialScreen()
{
    MainStoryboard::registerScreens();
    if (!m_window) {
        m_ownedWindow = std::make_unique<AppWindow>();
        m_window = m_ownedWindow.get();
    }
    WindowGeometry::restore(m_window);
    m_window->makeKeyAndVisible();
    m_window->setRootViewController(new FKInitialVC);
}

void AppDelegate::switchToMain()
{
    ViewController* main = Storyboard::main().instantiateViewController(QStringLiteral("Main"));
    if (m_window && main) {
        m_window->setRootViewController(main, crossFadeMs);
        m_window->makeKeyAndVisible();
    } else {
        delete main;
    }
}

PersistentContainer* AppDelegate::persistentContainer()
{
    if (!m_container) {
        m_container = std::make_unique<PersistentContainer>(QStringLiteral("Glimmet"));
        StoreError error;
        if (!m_container->loadPersistentStores(&error))
            AMCoreData::unresolvedError(error);
    }
    return m_container.get();
}

void AppDelegate::saveContext()
{
    ManagedObjectContext* context = persistentContainer()->viewContext();
    if (!context->hasChanges())
        return;
    StoreError error;
    if (!context->save(&error))
        AMCoreData::unresolvedError(error);
}

void AppDelegate::willTerminate()
{
    if (m_window)
        WindowGeometry::save(m_window);
    saveContext();
}
