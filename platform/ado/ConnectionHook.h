#pragma once
// Inside the ado layer: the connection the installed hook hands out for a connection string.
#include <memory>
#include <string>

namespace ado {

class Connection;

// nullptr when there is no hook or it lets the caller use its own connection.
std::shared_ptr<Connection> hookedConnection(const std::string& connectionString);

}  // namespace ado
