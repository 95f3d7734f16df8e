// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session_bus.h"

#include <dbus/dbus.h>

namespace platform {

bool BusAnswers(const std::string& address, std::chrono::milliseconds timeout) {
  DBusError error;
  dbus_error_init(&error);
  // Private: libdbus's shared session connection stays Qt's alone.
  DBusConnection* connection = dbus_connection_open_private(address.c_str(), &error);
  if (!connection) {
    dbus_error_free(&error);
    return false;
  }
  dbus_connection_set_exit_on_disconnect(connection, false);

  bool answered = false;
  DBusMessage* hello = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                    "org.freedesktop.DBus", "Hello");
  DBusPendingCall* pending = nullptr;
  if (hello &&
      dbus_connection_send_with_reply(connection, hello, &pending, static_cast<int>(timeout.count())) &&
      pending) {
    // One short wait at a time up to the deadline: a blocking wait would sit
    // in the handshake of a bus that never answers, whatever the timeout.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!dbus_pending_call_get_completed(pending) && std::chrono::steady_clock::now() < deadline &&
           dbus_connection_read_write_dispatch(connection, 10)) {
    }
    DBusMessage* reply =
        dbus_pending_call_get_completed(pending) ? dbus_pending_call_steal_reply(pending) : nullptr;
    if (reply) {
      answered = dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
      dbus_message_unref(reply);
    }
    dbus_pending_call_unref(pending);
  }
  if (hello) dbus_message_unref(hello);
  dbus_connection_close(connection);
  dbus_connection_unref(connection);
  return answered;
}

}  // namespace platform
