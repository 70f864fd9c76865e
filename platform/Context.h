#pragma once

#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/db/Hooks.h"
#include "platform/files/OpenFiles.h"
#include "platform/vbrt/VbError.h"

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace platform {

// The composition root: everything a program of the suite holds once for the whole run lives
// in one Context, and nowhere else. A program builds it in main(), after its QApplication:
//
//     QApplication app(argc, argv);
//     platform::Context context;             // headless services, default folders
//     platform::installWidgetServices();     // the Qt boxes, pointer, dialogs (owned by context)
//     ovlogon::installProgramLogin();        // the logon dialog (kept in context.shared<...>())
//     return app.exec();
//
// A test builds one per test through testsupport::TestEnvironment, so nothing a test sets
// (a service, a folder, a database hook, the error object, an open file, a library's current
// object) reaches the next test.
//
// Building a Context makes it the current one until it goes; contexts nest like scopes. The
// accessors the code calls (platform::services(), MsgBox, clock(), the folder getters,
// vbrt::Err(), db::hooks(), ...) read the current context. Code that runs before any program
// built one (a test without an environment) gets a base context made on first use.
//
// Libraries above the platform keep their process-wide objects (the current logon root, the
// logon dialog factory, the shared time separator, ...) in the typed store:
//
//     struct LogonRoots { std::shared_ptr<clsLogonMain> current; };
//     platform::Context::current().shared<LogonRoots>().current = root;
//
// Each type has at most one object per context, made on first use; they are destroyed with the
// context, last made first, while the context is still current.
class Context
{
public:
    Context();
    ~Context();
    Context(const Context &) = delete;
    Context &operator=(const Context &) = delete;

    // The context the running code belongs to.
    static Context &current();

    // The service bundle in force; install()/restore() in Services.h change it.
    Services &services() { return m_services; }
    // The headless services this context started with (owned by it).
    const Services &defaultServices() const { return m_defaults; }

    Paths &paths() { return m_paths; }
    db::Hooks &dbHooks() { return m_dbHooks; }
    vbrt::ErrObject &err() { return m_err; }
    OpenFileTable &openFiles() { return m_openFiles; }
    DirSearch &dirSearch() { return m_dirSearch; }

    // The one T of this context, default-constructed on first use.
    template <typename T> T &shared()
    {
        if (void *found = find(typeid(T)))
            return *static_cast<T *>(found);
        auto made = std::make_shared<T>();
        T &object = *made;
        keep(typeid(T), std::move(made));
        return object;
    }

    // Gives an object to the context to keep until it goes (e.g. a service implementation
    // installed over the defaults).
    template <typename T> T &adopt(std::unique_ptr<T> object)
    {
        T &ref = *object;
        m_adopted.push_back(std::shared_ptr<T>(std::move(object)));
        return ref;
    }

private:
    void *find(std::type_index type) const;
    void keep(std::type_index type, std::shared_ptr<void> object);

    Context *m_previous = nullptr;
    std::vector<std::shared_ptr<void>> m_adopted;
    Services m_defaults;
    Services m_services;
    Paths m_paths;
    db::Hooks m_dbHooks;
    vbrt::ErrObject m_err;
    OpenFileTable m_openFiles;
    DirSearch m_dirSearch;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> m_shared;
};

} // namespace platform
