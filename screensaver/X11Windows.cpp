#include "screensaver/X11Windows.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace velumo::X11Windows {

std::optional<QSize> windowSize(xcb_connection_t* connection, std::uint32_t window)
{
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), &error);
    std::free(error);
    if (!reply)
        return std::nullopt;
    const QSize size(reply->width, reply->height);
    std::free(reply);
    return size;
}

std::uint32_t virtualRoot(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;

    const char name[] = "__SWM_VROOT";
    xcb_intern_atom_reply_t* atom
        = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr);
    if (!atom)
        return root;
    const xcb_atom_t vroot = atom->atom;
    std::free(atom);
    if (vroot == XCB_ATOM_NONE)
        return root; // nobody ever made one

    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (!tree)
        return root;
    std::uint32_t found = root;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    for (int i = 0; i < count && found == root; ++i) {
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, children[i], vroot, XCB_ATOM_WINDOW, 0, 1), nullptr);
        if (property && property->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(property) >= 4) {
            std::uint32_t value = 0;
            std::memcpy(&value, xcb_get_property_value(property), sizeof value);
            if (value != 0)
                found = value;
        }
        std::free(property);
    }
    std::free(tree);
    return found;
}

} // namespace velumo::X11Windows
