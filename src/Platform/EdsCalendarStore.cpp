/*
 * Saves events to the default calendar of Evolution Data Server and reads them back as iCalendar
 * text. Both directions go through Private::calendar(), which connects on first use and keeps the
 * registry and the client for later calls. add() and events() hold m_mutex while they use that
 * shared state, because the calls block and may come from different threads. When a request fails,
 * the client is dropped, so the next call connects again.
 */
#include "Platform/EdsCalendarStore.h"

#include "Platform/EdsServices.h"

// GLib names a struct member "signals", which Qt defines as a keyword.
#undef signals
#include <libecal/libecal.h>
#define signals Q_SIGNALS

#include <QList>
#include <QUuid>

namespace {

// serviceAnswers() wants both names: the registry tells which calendar is the default one, and the
// calendar service opens it.
constexpr const char* registryService = "org.gnome.evolution.dataserver.Sources5";
constexpr const char* calendarService = "org.gnome.evolution.dataserver.Calendar8";
// Seconds a remote calendar may take to come on line.
constexpr guint32 connectSeconds = 5;

// Frees the GError and sets the caller's pointer back to null, so the same variable can go into
// another GLib call. The fallback covers a call that failed without setting an error.
QString takeError(GError*& error, const QString& fallback)
{
    QString message = error && error->message ? QString::fromUtf8(error->message) : fallback;
    g_clear_error(&error);
    return message;
}

// The first VEVENT of the text, alone or inside a VCALENDAR; none when there is none.
ICalComponent* firstEvent(const QByteArray& text)
{
    ICalComponent* parsed = i_cal_component_new_from_string(text.constData());
    if (!parsed)
        return nullptr;
    // The parsed component is itself the event here, so its reference passes straight to the
    // caller, who must unref it.
    if (i_cal_component_isa(parsed) == I_CAL_VEVENT_COMPONENT)
        return parsed;
    ICalComponent* event = i_cal_component_get_first_component(parsed, I_CAL_VEVENT_COMPONENT);
    // The clone stands on its own, so the enclosing calendar can be released below and the caller
    // still owns a whole event.
    ICalComponent* copy = event ? i_cal_component_clone(event) : nullptr;
    if (event)
        g_object_unref(event);
    g_object_unref(parsed);
    return copy;
}

} // namespace

struct EdsCalendarStore::Private
{
    ESourceRegistry* registry = nullptr;
    ECalClient* client = nullptr;
    QString name;

    ~Private()
    {
        if (client)
            g_object_unref(client);
        if (registry)
            g_object_unref(registry);
    }

    // Returns a client that Private keeps owning: callers must not unref it, and must hold
    // m_mutex. A registry that was reached stays even when a later step fails, so the next try
    // resumes at looking up the default calendar.
    ECalClient* calendar(QString* error)
    {
        if (client)
            return client;
        GError* gerror = nullptr;
        if (!registry) {
            registry = e_source_registry_new_sync(nullptr, &gerror);
            if (!registry) {
                if (error)
                    *error = QStringLiteral("Evolution Data Server does not answer: %1")
                                 .arg(takeError(gerror, QStringLiteral("no registry")));
                return nullptr;
            }
        }
        ESource* source = e_source_registry_ref_default_calendar(registry);
        if (!source) {
            if (error)
                *error = QStringLiteral("Evolution Data Server has no default calendar.");
            return nullptr;
        }
        // Set before connecting, so the error message below can name the calendar; description()
        // gives this name from here on, even if the connection fails.
        name = QString::fromUtf8(e_source_get_display_name(source));
        EClient* made = e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS,
                                                  connectSeconds, nullptr, &gerror);
        g_object_unref(source);
        if (!made) {
            if (error)
                *error = QStringLiteral("Cannot open the calendar “%1”: %2")
                             .arg(name, takeError(gerror, QStringLiteral("no answer")));
            return nullptr;
        }
        // The cast adds no reference: `client` takes over the one that the connect call returned,
        // and forget() or the destructor gives it back.
        client = E_CAL_CLIENT(made);
        return client;
    }

    // Drops only the client and keeps the registry. The next calendar() call looks up the default
    // calendar anew, so it also follows a default that has changed since.
    void forget()
    {
        if (client)
            g_object_unref(client);
        client = nullptr;
    }
};

EdsCalendarStore::EdsCalendarStore()
    : d(std::make_unique<Private>())
{}

EdsCalendarStore::~EdsCalendarStore() = default;

bool EdsCalendarStore::serviceAnswers()
{
    return EdsServices::answer({registryService, calendarService});
}

QString EdsCalendarStore::description() const
{
    return d->name.isEmpty() ? QStringLiteral("Evolution Data Server") : d->name;
}

bool EdsCalendarStore::add(const QByteArray& icalendar, QString* error)
{
    // Parsed before the lock is taken, so unreadable text is turned down without waiting for
    // another call or reaching the service. From here on each way out has to unref the event.
    ICalComponent* event = firstEvent(icalendar);
    if (!event) {
        if (error)
            *error = QStringLiteral("The event cannot be read.");
        return false;
    }
    QMutexLocker lock(&m_mutex);
    ECalClient* calendar = d->calendar(error);
    if (!calendar) {
        g_object_unref(event);
        return false;
    }
    // Every add is a new event: the calendar gives it an identity of its own.
    i_cal_component_set_uid(
        event, QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8().constData());
    GError* gerror = nullptr;
    gchar* uid = nullptr;
    const gboolean added = e_cal_client_create_object_sync(
        calendar, event, E_CAL_OPERATION_FLAG_NONE, &uid, nullptr, &gerror);
    // The identity the calendar reports is not used, but the string belongs to the caller and has
    // to be freed; g_free accepts null after a failed call.
    g_free(uid);
    g_object_unref(event);
    if (!added) {
        // Taken outside the check of `error`, so the GError is freed even when the caller wants no
        // message.
        const QString message =
            takeError(gerror, QStringLiteral("The calendar refused the event."));
        d->forget(); // a lost connection is made afresh next time
        if (error)
            *error = message;
        return false;
    }
    return true;
}

QList<QByteArray> EdsCalendarStore::events(QString* error)
{
    QMutexLocker lock(&m_mutex);
    QList<QByteArray> result;
    ECalClient* calendar = d->calendar(error);
    if (!calendar)
        return result;
    GSList* objects = nullptr;
    GError* gerror = nullptr;
    // "#t" is the search expression that is true for each object, so nothing is filtered out.
    if (!e_cal_client_get_object_list_sync(calendar, "#t", &objects, nullptr, &gerror)) {
        if (error)
            *error = takeError(gerror, QStringLiteral("no answer"));
        d->forget();
        return result;
    }
    for (GSList* each = objects; each; each = each->next) {
        gchar* text = i_cal_component_as_ical_string(I_CAL_COMPONENT(each->data));
        result.append(QByteArray(text));
        g_free(text);
    }
    // Frees the list together with the reference it holds on each component; the texts in `result`
    // are copies and stay valid.
    g_slist_free_full(objects, g_object_unref);
    return result;
}
