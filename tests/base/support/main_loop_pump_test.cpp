/*
 * Sets up a loopback TCP connection stuck with unacknowledged bytes, then resets it, and checks
 * that test::tcpBytesInFlight() answers true before the reset and false after it. The kernel's own
 * view, read through TCP_INFO and SIOCOUTQ, is checked next to each answer, so an expectation
 * rests on a socket state that was confirmed first.
 */
#include "tests/support/main_loop_pump.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace pdv {
namespace main_loop_pump_test {
namespace {

// A failed getsockopt gives -1, which is no TCP state, so a bad descriptor cannot pass for
// TCP_CLOSE.
int tcpStateOf(int fd) {
  tcp_info info{};
  socklen_t size = sizeof info;
  return ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 ? info.tcpi_state : -1;
}

// A loopback connection whose sending end has written more than the
// receiving end, which never reads, can take: bytes stay unacknowledged.
class StalledConnection {
 public:
  StalledConnection() {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port was left at zero, so bind picks a free one; getsockname below writes it back into
    // address for connect to use.
    EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    EXPECT_EQ(::listen(listener, 1), 0);
    EXPECT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    receiver_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The buffer is shrunk before connect so that the small receive window holds from the
    // handshake on.
    const int small = 4096;
    ::setsockopt(receiver_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    EXPECT_EQ(::connect(receiver_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // One thread can connect first and accept afterwards because the kernel completes the
    // handshake into the listen backlog.
    sender_ = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    ::fcntl(sender_, F_SETFL, ::fcntl(sender_, F_GETFL) | O_NONBLOCK);
    const std::vector<char> bytes(64 * 1024, 'x');
    // Ends when the full send buffer makes the non-blocking write return -1; on a blocking socket
    // it would hang, as nobody reads.
    while (::write(sender_, bytes.data(), bytes.size()) > 0) {
    }
  }
  ~StalledConnection() {
    if (receiver_ >= 0) {
      ::close(receiver_);
    }
    ::close(sender_);
  }

  int sender() const { return sender_; }

  // The receiving end goes with what it never read: its kernel resets the
  // connection instead of closing it.
  void resetByReceiver() {
    ::close(receiver_);
    // Keeps the destructor from closing the same number twice, which by then could belong to
    // another descriptor.
    receiver_ = -1;
  }

 private:
  int sender_ = -1;
  int receiver_ = -1;
};

TEST(MainLoopPumpTest, UnacknowledgedBytesAreInFlightOnlyWhileTheyCanStillBeDelivered) {
  StalledConnection connection;
  int queued = 0;
  ASSERT_EQ(::ioctl(connection.sender(), SIOCOUTQ, &queued), 0);
  ASSERT_GT(queued, 0);
  EXPECT_EQ(tcpStateOf(connection.sender()), TCP_ESTABLISHED);
  EXPECT_TRUE(test::tcpBytesInFlight()) << "the receiver may still read them";

  connection.resetByReceiver();
  ASSERT_TRUE(test::pumpUntil([&] { return tcpStateOf(connection.sender()) == TCP_CLOSE; }));
  ASSERT_EQ(::ioctl(connection.sender(), SIOCOUTQ, &queued), 0);
  // The queue count alone therefore cannot tell a stalled connection from a dead one; the TCP
  // state has to decide.
  EXPECT_GT(queued, 0) << "the reset connection still counts what was never acknowledged";
  EXPECT_FALSE(test::tcpBytesInFlight()) << "nothing of it will ever be delivered";
}

}  // namespace
}  // namespace main_loop_pump_test
}  // namespace pdv
