// A desktop session's manager, as small as the tests need: programs started
// with SESSION_MANAGER set to what it announces join the session (the X
// session-management protocol), and on request it ends the session as a
// logout does: every program is asked to save itself for the shutdown,
// and each that has done so is told to die.
//
// It listens on a local socket only. It talks on its standard streams, one
// line at a time. It writes
//   listening ADDRESS         the value of SESSION_MANAGER for the programs
//   registered                a program joined the session
//   saved                     a program has saved itself
//   told to die               a program was told to die
// and reads
//   end                       ends the session
// It ends when its standard input closes.

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int _IceTransNoListen(const char* Protocol);

namespace {

std::vector<SmsConn> gClients;
std::vector<IceConn> gConnections;

void Say(const char* Line) {
  std::printf("%s\n", Line);
  std::fflush(stdout);
}

Bool AcceptLocalHosts(char*) { return True; }

// A program that goes away without a goodbye is forgotten where its
// connection is read; the library's own handler would end this program.
void IgnoreIOErrors(IceConn) {}

Status RegisterClient(SmsConn Client, SmPointer, char*) {
  char* id = SmsGenerateClientID(Client);
  if (!id) return 0;
  SmsRegisterClientReply(Client, id);
  std::free(id);
  gClients.push_back(Client);
  Say("registered");
  return 1;
}

void InteractRequest(SmsConn Client, SmPointer, int) { SmsInteract(Client); }
void InteractDone(SmsConn, SmPointer, Bool) {}
void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
void SaveYourselfPhase2Request(SmsConn Client, SmPointer) { SmsSaveYourselfPhase2(Client); }

void SaveYourselfDone(SmsConn Client, SmPointer, Bool) {
  Say("saved");
  SmsDie(Client);
  Say("told to die");
}

// Forgets the connection and the program on it.
void Close(IceConn Connection) {
  std::erase_if(gClients, [Connection](SmsConn client) {
    if (SmsGetIceConnection(client) != Connection) return false;
    SmsCleanUp(client);
    return true;
  });
  IceSetShutdownNegotiation(Connection, False);
  IceCloseConnection(Connection);
  std::erase(gConnections, Connection);
}

void CloseConnection(SmsConn Client, SmPointer, int Count, char** Reasons) {
  SmFreeReasons(Count, Reasons);
  Close(SmsGetIceConnection(Client));
}

void SetProperties(SmsConn, SmPointer, int Count, SmProp** Properties) {
  for (int i = 0; i < Count; ++i) SmFreeProperty(Properties[i]);
  std::free(Properties);
}

void DeleteProperties(SmsConn, SmPointer, int Count, char** Names) {
  for (int i = 0; i < Count; ++i) std::free(Names[i]);
  std::free(Names);
}

void GetProperties(SmsConn Client, SmPointer) { SmsReturnProperties(Client, 0, nullptr); }

Status NewClient(SmsConn, SmPointer, unsigned long* Mask, SmsCallbacks* Callbacks, char**) {
  std::memset(Callbacks, 0, sizeof *Callbacks);
  Callbacks->register_client.callback = RegisterClient;
  Callbacks->interact_request.callback = InteractRequest;
  Callbacks->interact_done.callback = InteractDone;
  Callbacks->save_yourself_request.callback = SaveYourselfRequest;
  Callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
  Callbacks->save_yourself_done.callback = SaveYourselfDone;
  Callbacks->close_connection.callback = CloseConnection;
  Callbacks->set_properties.callback = SetProperties;
  Callbacks->delete_properties.callback = DeleteProperties;
  Callbacks->get_properties.callback = GetProperties;
  *Mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
          SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
          SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
          SmsGetPropertiesProcMask;
  return 1;
}

// A logout: every program of the session saves itself for the shutdown.
void EndSession() {
  for (SmsConn client : gClients) SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleNone, False);
}

void Accept(IceListenObj Listener) {
  IceAcceptStatus status;
  IceConn connection = IceAcceptConnection(Listener, &status);
  if (!connection) return;
  IceConnectStatus state;
  while ((state = IceConnectionStatus(connection)) == IceConnectPending)
    if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError) break;
  if (state == IceConnectAccepted) gConnections.push_back(connection);
  else IceCloseConnection(connection);
}

// False once standard input is closed.
bool ReadCommands() {
  static std::string pending;
  char buffer[64];
  const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
  if (got <= 0) return false;
  pending.append(buffer, static_cast<size_t>(got));
  for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
    if (pending.compare(0, end, "end") == 0) EndSession();
  return true;
}

}  // namespace

int main() {
  char error[256] = "";
  IceSetIOErrorHandler(IgnoreIOErrors);
  _IceTransNoListen("tcp");
  if (!SmsInitialize("vornaxis-tests", "1", NewClient, nullptr, AcceptLocalHosts, sizeof error, error)) {
    std::fprintf(stderr, "session-manager: %s\n", error);
    return 1;
  }
  int count = 0;
  IceListenObj* listeners = nullptr;
  if (!IceListenForConnections(&count, &listeners, sizeof error, error) || count == 0) {
    std::fprintf(stderr, "session-manager: cannot listen: %s\n", error);
    return 1;
  }
  for (int i = 0; i < count; ++i) IceSetHostBasedAuthProc(listeners[i], AcceptLocalHosts);
  char* address = IceComposeNetworkIdList(count, listeners);
  std::printf("listening %s\n", address);
  std::fflush(stdout);
  std::free(address);
  for (;;) {
    std::vector<pollfd> watched = {{STDIN_FILENO, POLLIN, 0}};
    for (int i = 0; i < count; ++i) watched.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
    for (IceConn connection : gConnections) watched.push_back({IceConnectionNumber(connection), POLLIN, 0});
    if (poll(watched.data(), watched.size(), -1) < 0) continue;
    if ((watched[0].revents & (POLLIN | POLLHUP)) && !ReadCommands()) break;
    for (int i = 0; i < count; ++i)
      if (watched[1 + i].revents & POLLIN) Accept(listeners[i]);
    const std::vector<IceConn> connections = gConnections;
    for (size_t i = 0; i < connections.size(); ++i) {
      if (!(watched[1 + count + i].revents & (POLLIN | POLLHUP))) continue;
      if (IceProcessMessages(connections[i], nullptr, nullptr) == IceProcessMessagesIOError) Close(connections[i]);
    }
  }
  while (!gConnections.empty()) Close(gConnections.back());
  IceFreeListenObjs(count, listeners);
  return 0;
}
