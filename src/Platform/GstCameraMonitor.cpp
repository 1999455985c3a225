/*
 * Turns the devices GStreamer reports into a list of cameras with ids and formats, and makes
 * source elements for them. The constructor hooks the bus, starts a device provider or monitor and
 * takes a first list. Later device messages only queue another refresh(), which reads the whole
 * device list again on the monitor's thread. The list and the device references are replaced
 * together, so an id from cameras() can be passed to createSource() until the next refresh.
 */
#include "Platform/GstCameraMonitor.h"

#undef signals
#include <gst/gst.h>
// Qt's macro is lifted around the GStreamer include because GLib's headers use the word as a plain
// identifier.
#define signals Q_SIGNALS

#include <QMetaObject>
#include <QMutex>
#include <unistd.h>

// Bus messages arrive on the providers' threads; the relay hands them to the monitor's thread
// for as long as the monitor lives.
struct GstCameraMonitor::Relay
{
    QMutex mutex;
    // Guarded by mutex; null before the constructor sets it and again once destruction has begun.
    GstCameraMonitor* owner = nullptr;
};

namespace {

// Runs inside the posting thread, so it only queues work. Dropping a message makes this handler
// responsible for its reference, whatever the type, and nothing piles up on a bus that nobody
// reads.
GstBusSyncReply onBusMessage(GstBus*, GstMessage* message, gpointer data)
{
    const auto type = GST_MESSAGE_TYPE(message);
    if (type == GST_MESSAGE_DEVICE_ADDED || type == GST_MESSAGE_DEVICE_REMOVED ||
        type == GST_MESSAGE_DEVICE_CHANGED) {
        auto* relay = static_cast<std::shared_ptr<GstCameraMonitor::Relay>*>(data);
        // Held across the queueing, so the destructor cannot clear the owner and go on while the
        // call is being posted. A refresh still queued when the monitor dies is discarded by Qt.
        QMutexLocker lock(&(*relay)->mutex);
        if (GstCameraMonitor* owner = (*relay)->owner)
            QMetaObject::invokeMethod(owner, "refresh", Qt::QueuedConnection);
    }
    gst_message_unref(message);
    return GST_BUS_DROP;
}

// A field as text: strings as they are, other types in GStreamer's serialised form, so a numeric
// property can serve as text too. A null structure or an absent field gives an empty string.
QString text(const GstStructure* structure, const char* key)
{
    if (!structure || !gst_structure_has_field(structure, key))
        return {};
    const GValue* value = gst_structure_get_value(structure, key);
    if (G_VALUE_HOLDS_STRING(value))
        return QString::fromUtf8(g_value_get_string(value));
    gchar* serialised = gst_value_serialize(value);
    QString result = QString::fromUtf8(serialised);
    g_free(serialised);
    return result;
}

// Width or height of a caps structure as a range.
void rangeOf(const GstStructure* structure, const char* field, int* low, int* high)
{
    // A fixed 1280 gives 1280 to 1280, and the list {640, 1280, 1920} gives 640 to 1920, which
    // hides the gaps between its values. An absent field leaves both at 0.
    const GValue* value = gst_structure_get_value(structure, field);
    *low = *high = 0;
    if (!value)
        return;
    if (G_VALUE_HOLDS_INT(value)) {
        *low = *high = g_value_get_int(value);
    } else if (GST_VALUE_HOLDS_INT_RANGE(value)) {
        *low = gst_value_get_int_range_min(value);
        *high = gst_value_get_int_range_max(value);
    } else if (GST_VALUE_HOLDS_LIST(value) && gst_value_list_get_size(value) > 0) {
        *low = INT_MAX;
        *high = 0;
        for (guint i = 0; i < gst_value_list_get_size(value); ++i) {
            const GValue* item = gst_value_list_get_value(value, i);
            if (G_VALUE_HOLDS_INT(item)) {
                *low = std::min(*low, g_value_get_int(item));
                *high = std::max(*high, g_value_get_int(item));
            }
        }
    }
}

// Flattens caps into one entry per pixel format: a raw structure listing NV12 and YUY2 gives two
// entries with the same size range. Null caps give an empty list.
QList<CameraFormat> formatsOf(GstCaps* caps)
{
    QList<CameraFormat> formats;
    if (!caps)
        return formats;
    for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
        const GstStructure* structure = gst_caps_get_structure(caps, i);
        const QString media = QString::fromUtf8(gst_structure_get_name(structure));
        CameraFormat format;
        rangeOf(structure, "width", &format.minWidth, &format.maxWidth);
        rangeOf(structure, "height", &format.minHeight, &format.maxHeight);
        if (media == QLatin1String("image/jpeg")) {
            format.kind = CameraFormat::Kind::Jpeg;
            formats.append(format);
        } else if (media == QLatin1String("video/x-raw")) {
            const GValue* value = gst_structure_get_value(structure, "format");
            if (value && GST_VALUE_HOLDS_LIST(value)) {
                for (guint k = 0; k < gst_value_list_get_size(value); ++k) {
                    const GValue* item = gst_value_list_get_value(value, k);
                    if (G_VALUE_HOLDS_STRING(item)) {
                        format.pixelFormat = QString::fromUtf8(g_value_get_string(item));
                        formats.append(format);
                    }
                }
            } else {
                // A single format, or none: without the field the entry is kept with an empty
                // pixelFormat.
                format.pixelFormat = text(structure, "format");
                formats.append(format);
            }
        } else {
            // Kept rather than skipped, so whoever chooses a format can see that the camera offers
            // something else.
            format.kind = CameraFormat::Kind::Other;
            formats.append(format);
        }
    }
    return formats;
}

CameraDeviceInfo infoOf(GstDevice* device)
{
    CameraDeviceInfo info;
    // The backend is told from the GObject type name of the device. PipeWire is tested first, so a
    // type naming both PipeWire and a camera counts as PipeWire.
    const QString type = QString::fromLatin1(G_OBJECT_TYPE_NAME(device));
    GstStructure* properties = gst_device_get_properties(device);
    gchar* displayName = gst_device_get_display_name(device);
    info.name = QString::fromUtf8(displayName);
    g_free(displayName);
    if (type.contains(QLatin1String("PipeWire"), Qt::CaseInsensitive)) {
        info.backend = CameraDeviceInfo::Backend::PipeWire;
        info.id = text(properties, "node.name");
        info.target = text(properties, "object.serial");
        const QString description = text(properties, "node.description");
        if (!description.isEmpty())
            info.name = description;
    } else if (type.contains(QLatin1String("camera"), Qt::CaseInsensitive)) {
        info.backend = CameraDeviceInfo::Backend::LibCamera;
    } else {
        info.backend = CameraDeviceInfo::Backend::V4L2;
        info.id = text(properties, "device.path");
    }
    // PipeWire's libcamera nodes and libcamera itself name the side the camera looks to.
    for (const char* key : {"api.libcamera.location", "camera.location", "location"}) {
        const QString location = text(properties, key);
        if (!location.isEmpty()) {
            // The first key with a value decides, even if a later key says something different.
            info.facing = CameraChooser::facingOf(location);
            break;
        }
    }
    for (const char* key : {"api.v4l2.path", "device.path"}) {
        info.devicePath = text(properties, key);
        if (!info.devicePath.isEmpty())
            break;
    }
    // Reached by libcamera devices, for which no id is set above, and by others lacking their
    // property. The id is the key of m_devices, so devices that share a name here also share an
    // id.
    if (info.id.isEmpty())
        info.id = info.name;
    GstCaps* caps = gst_device_get_caps(device);
    info.formats = formatsOf(caps);
    if (caps)
        gst_caps_unref(caps);
    if (properties)
        gst_structure_free(properties);
    return info;
}

} // namespace

bool GstCameraMonitor::initialise()
{
    // The static runs the check once, even with several threads calling, and keeps the answer: a
    // failed start is not tried again.
    static const bool ready = [] {
        GError* error = nullptr;
        const bool ok = gst_init_check(nullptr, nullptr, &error);
        if (error)
            g_error_free(error);
        return ok;
    }();
    return ready;
}

// The descriptor is put in its holder before anything can fail, so the early returns below still
// leave it to be closed. After such a return the monitor stays valid but lists no cameras.
GstCameraMonitor::GstCameraMonitor(int pipeWireFd, QObject* parent)
    : QObject(parent)
    , m_relay(std::make_shared<Relay>())
    , m_fd(pipeWireFd)
    , m_connection(pipeWireFd >= 0 ? closingHolder(pipeWireFd) : nullptr)
{
    m_relay->owner = this;
    if (!initialise())
        return;
    GstBus* bus = nullptr;
    if (pipeWireFd >= 0) {
        GstDeviceProvider* provider =
            gst_device_provider_factory_get_by_name("pipewiredeviceprovider");
        if (!provider)
            return;
        // The provider connects through a copy it makes when it starts (below), and closes
        // that copy when it stops; ours stays for the sources.
        g_object_set(provider, "fd", pipeWireFd, nullptr);
        m_provider = provider;
        bus = gst_device_provider_get_bus(provider);
    } else {
        GstDeviceMonitor* monitor = gst_device_monitor_new();
        gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
        m_monitor = monitor;
        bus = gst_device_monitor_get_bus(monitor);
    }
    // Installed before the start, so no device message comes before there is a handler. The bus
    // owns a heap copy of the shared pointer, which keeps the relay valid for late messages even
    // after the monitor is gone.
    gst_bus_set_sync_handler(
        bus, onBusMessage, new std::shared_ptr<Relay>(m_relay),
        [](gpointer data) { delete static_cast<std::shared_ptr<Relay>*>(data); });
    gst_object_unref(bus);
    if (m_provider)
        gst_device_provider_start(GST_DEVICE_PROVIDER(m_provider));
    else
        gst_device_monitor_start(GST_DEVICE_MONITOR(m_monitor));
    // Picks up the cameras already there. Nobody can be connected to camerasChanged() yet, so the
    // creator has to read cameras() itself.
    refresh();
}

GstCameraMonitor::~GstCameraMonitor()
{
    {
        // Cut off before stopping, so messages posted during the stop find no owner. The lock is
        // let go first, because a handler running meanwhile needs it.
        QMutexLocker lock(&m_relay->mutex);
        m_relay->owner = nullptr;
    }
    if (m_provider) {
        gst_device_provider_stop(GST_DEVICE_PROVIDER(m_provider));
        gst_object_unref(m_provider);
    }
    if (m_monitor) {
        gst_device_monitor_stop(GST_DEVICE_MONITOR(m_monitor));
        gst_object_unref(m_monitor);
    }
    for (GstDevice* device : std::as_const(m_devices))
        gst_object_unref(device);
    // m_connection closes the descriptor once no pipeline holds it either.
}

QList<CameraDeviceInfo> GstCameraMonitor::cameras(CameraDeviceInfo::Backend backend) const
{
    QList<CameraDeviceInfo> result;
    for (const CameraDeviceInfo& camera : m_cameras) {
        if (camera.backend == backend)
            result.append(camera);
    }
    return result;
}

std::shared_ptr<const void> GstCameraMonitor::closingHolder(int fd)
{
    // The number lives on the heap only to give the shared pointer something to own; its deleter
    // closes the descriptor. Callers must not close it themselves.
    return std::shared_ptr<const void>(new int(fd), [](const int* held) {
        ::close(*held);
        delete held;
    });
}

GstElement* GstCameraMonitor::createSource(const QString& id,
                                           std::shared_ptr<const void>* connection) const
{
    // Emptied first, so a caller reusing the variable does not keep an older descriptor open when
    // this returns early.
    connection->reset();
    GstDevice* device = m_devices.value(id);
    if (!device)
        return nullptr;
    // The new element does not depend on m_devices, so a later refresh may drop the device while
    // the element is in use.
    GstElement* element = gst_device_create_element(device, nullptr);
    if (element && m_fd >= 0 && g_object_class_find_property(G_OBJECT_GET_CLASS(element), "fd")) {
        // pipewiresrc connects through a copy it makes when it starts, shared by the elements
        // given the same descriptor: our own copy for each would be one more client on the
        // portal's one connection (streams begun there after the first may never run), and
        // was never closed. A pipeline left behind may start or stop after the monitor is gone:
        // it holds the descriptor open until then.
        g_object_set(element, "fd", m_fd, nullptr);
        *connection = m_connection;
    }
    return element;
}

// Each device in the fetched list arrives with a reference of its own, which is either moved into
// `kept` or released here.
void GstCameraMonitor::refresh()
{
    GList* devices = nullptr;
    if (m_provider)
        devices = gst_device_provider_get_devices(GST_DEVICE_PROVIDER(m_provider));
    else if (m_monitor)
        devices = gst_device_monitor_get_devices(GST_DEVICE_MONITOR(m_monitor));
    QList<CameraDeviceInfo> cameras;
    QHash<QString, GstDevice*> kept;
    for (GList* item = devices; item; item = item->next) {
        auto* device = GST_DEVICE(item->data);
        // The portal's provider was given no class filter, unlike the monitor, so its devices are
        // checked here.
        if (!gst_device_has_classes(device, "Video/Source")) {
            gst_object_unref(device);
            continue;
        }
        CameraDeviceInfo info = infoOf(device);
        // The first device with an id wins; inserting a second would overwrite the pointer and
        // leak the first one's reference.
        if (kept.contains(info.id)) {
            gst_object_unref(device);
            continue;
        }
        kept.insert(info.id, device);
        cameras.append(info);
    }
    // Frees only the list's nodes; the references were dealt with in the loop.
    g_list_free(devices);
    for (GstDevice* device : std::as_const(m_devices))
        gst_object_unref(device);
    m_devices = kept;
    // Compared by position, on id and target alone. A camera that returns under the same id with
    // another target counts as changed, and so does a new order; new formats or a new name are
    // stored without a signal.
    const bool changed = [&] {
        if (cameras.size() != m_cameras.size())
            return true;
        for (int i = 0; i < cameras.size(); ++i) {
            if (cameras[i].id != m_cameras[i].id || cameras[i].target != m_cameras[i].target)
                return true;
        }
        return false;
    }();
    // Stored before the signal, since listeners read cameras() from their slots.
    m_cameras = cameras;
    if (changed)
        emit camerasChanged();
}
