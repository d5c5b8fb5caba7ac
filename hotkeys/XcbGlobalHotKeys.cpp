#include "hotkeys/XcbGlobalHotKeys.h"

#include "hotkeys/VirtualKey.h"

#include <QCoreApplication>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace velumo {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

constexpr std::uint16_t kShortcutMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

std::uint16_t maskFromFlags(std::uint8_t systemFlags)
{
    std::uint16_t mask = 0;
    if (systemFlags & kSysShift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (systemFlags & kSysCtrl)
        mask |= XCB_MOD_MASK_CONTROL;
    if (systemFlags & kSysAlt)
        mask |= XCB_MOD_MASK_1;
    return mask;
}

// The modifier bit Num Lock sets on this server; Mod2 on nearly every layout.
std::uint16_t findNumLockMask(xcb_connection_t* c, std::uint8_t numLockKeycode)
{
    XcbReply<xcb_get_modifier_mapping_reply_t> reply(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!reply || numLockKeycode == 0)
        return XCB_MOD_MASK_2;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int k = 0; k < perModifier; ++k)
            if (codes[modifier * perModifier + k] == numLockKeycode)
                return std::uint16_t(1u << modifier);
    return XCB_MOD_MASK_2;
}

} // namespace

XcbGlobalHotKeys::XcbGlobalHotKeys(xcb_connection_t* connection, std::uint32_t root)
    : m_connection(connection)
    , m_root(root)
    , m_numLockMask(XCB_MOD_MASK_2)
{
    m_numLockMask = findNumLockMask(m_connection, keycodeOf(XK_Num_Lock));
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XcbGlobalHotKeys::~XcbGlobalHotKeys()
{
    // The connection is Qt's and closes with the application.
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const auto& [id, grab] : m_grabs)
        ungrab(grab);
    xcb_flush(m_connection);
}

std::uint8_t XcbGlobalHotKeys::keycodeOf(std::uint32_t keysym) const
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    XcbReply<xcb_get_keyboard_mapping_reply_t> reply(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, xcb_keycode_t(first), std::uint8_t(count)), nullptr));
    if (!reply)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perCode = reply->keysyms_per_keycode;
    const int total = xcb_get_keyboard_mapping_keysyms_length(reply.get());
    for (int index = 0; index < total; ++index)
        if (syms[index] == keysym)
            return std::uint8_t(first + index / perCode);
    return 0;
}

std::uint16_t XcbGlobalHotKeys::lockVariant(int variant) const
{
    static constexpr std::uint16_t caps = XCB_MOD_MASK_LOCK;
    switch (variant) {
    case 1:
        return caps;
    case 2:
        return m_numLockMask;
    case 3:
        return caps | m_numLockMask;
    default:
        return 0;
    }
}

bool XcbGlobalHotKeys::registerKey(int id, std::uint8_t systemFlags, std::uint8_t vk)
{
    unregisterKey(id);
    const std::optional<VirtualKey> key = keyByVk(vk);
    if (!key)
        return false;
    const std::uint8_t keycode = keycodeOf(key->keysym);
    if (keycode == 0)
        return false;
    const Grab grab{keycode, maskFromFlags(systemFlags), vk, systemFlags};
    // One combination belongs to one id, as the system's own registrations do.
    for (const auto& [otherId, other] : m_grabs)
        if (other.keycode == grab.keycode && other.mask == grab.mask)
            return false;

    xcb_void_cookie_t cookies[4];
    for (int variant = 0; variant < 4; ++variant)
        cookies[variant] = xcb_grab_key_checked(m_connection, 0, m_root, grab.mask | lockVariant(variant), grab.keycode,
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    bool refused = false;
    for (const xcb_void_cookie_t& cookie : cookies) {
        XcbReply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
        if (error)
            refused = true;
    }
    if (refused) {
        // Releasing a variant this client does not hold leaves the other client's grab alone.
        ungrab(grab);
        xcb_flush(m_connection);
        return false;
    }
    m_grabs[id] = grab;
    return true;
}

void XcbGlobalHotKeys::ungrab(const Grab& grab)
{
    for (int variant = 0; variant < 4; ++variant)
        xcb_ungrab_key(m_connection, grab.keycode, m_root, grab.mask | lockVariant(variant));
}

bool XcbGlobalHotKeys::unregisterKey(int id)
{
    const auto it = m_grabs.find(id);
    if (it == m_grabs.end())
        return false;
    ungrab(it->second);
    xcb_flush(m_connection);
    m_grabs.erase(it);
    return true;
}

bool XcbGlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7F;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    if (key->event != m_root)
        return false;
    const std::uint16_t mask = key->state & kShortcutMask;
    for (const auto& [id, grab] : m_grabs) {
        if (grab.keycode != key->detail || grab.mask != mask)
            continue;
        if (type == XCB_KEY_PRESS)
            notifyPressed(grab.vk, grab.systemFlags);
        return true;
    }
    return false;
}

} // namespace velumo
