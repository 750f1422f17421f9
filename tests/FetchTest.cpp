// The page fetch against a scripted HTTP server that the test runs on 127.0.0.1.
#include <gtest/gtest.h>

#include <sstream>

#include "net/TcpFetch.h"
#include "qmtool/FetchCommand.h"
#include "testsupport/ScriptedServer.h"

using net::SplitAddress;

namespace {

std::unique_ptr<net::THttpFetch> Fetcher(const std::string& url) {
  auto fetch = std::make_unique<net::THttpFetch>(platform::MakePosixSocket());
  fetch->URL = url;
  return fetch;
}

}  // namespace

TEST(SplitAddress, Forms) {
  auto p = SplitAddress("http://user:secret@example.org:8081/dir/page.htm");
  EXPECT_EQ(p.scheme, "http");
  EXPECT_EQ(p.user, "user");
  EXPECT_EQ(p.password, "secret");
  EXPECT_EQ(p.host, "example.org");
  EXPECT_EQ(p.port, "8081");
  EXPECT_EQ(p.path, "/dir/page.htm");
  p = SplitAddress("example.org/a/b");
  EXPECT_EQ(p.scheme, "");
  EXPECT_EQ(p.host, "example.org");
  EXPECT_EQ(p.path, "/a/b");
  p = SplitAddress("http://example.org");
  EXPECT_EQ(p.path, "");
  p = SplitAddress("MAILTO:someone@example.org");
  EXPECT_EQ(p.scheme, "mailto");
  EXPECT_EQ(p.user, "someone");
  EXPECT_EQ(p.host, "example.org");
  p = SplitAddress("user@host:99");
  EXPECT_EQ(p.host, "host");
  EXPECT_EQ(p.port, "99");
}

TEST(Fetch, SendsHeadThenGetAndKeepsTheBody) {
  ScriptedServer server({"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n",
                         "HTTP/1.0 200 OK\r\nContent-Length: 13\r\ncontent-type: text/html\r\n\r\n<p>hello</p>\n"});
  auto fetch = Fetcher("http://127.0.0.1:" + std::to_string(server.Port()));
  fetch->Agent = "Quillmark";
  fetch->NoCache = true;
  fetch->Fetch();
  EXPECT_EQ(fetch->Body(), "<p>hello</p>\n");
  EXPECT_EQ(fetch->StatusCode(), 200);
  EXPECT_EQ(fetch->StatusText(), "OK");
  EXPECT_EQ(fetch->ContentLength(), 13);
  EXPECT_EQ(fetch->ContentType(), "text/html");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const std::string host = "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n";
  EXPECT_EQ(requests[0], "HEAD / HTTP/1.0\r\n" + host + "User-Agent: Quillmark\r\nPragma: no-cache\r\n\r\n");
  EXPECT_EQ(requests[1], "GET / HTTP/1.0\r\n" + host + "User-Agent: Quillmark\r\nPragma: no-cache\r\n\r\n");
}

TEST(Fetch, AHeadLocationMovesTheGetToAnotherServer) {
  ScriptedServer second({"HTTP/1.0 200 OK\r\n\r\nsecond body"});
  ScriptedServer first(
      {"HTTP/1.0 302 Moved\r\nLocation: http://127.0.0.1:" + std::to_string(second.Port()) + "/moved.htm\r\n\r\n"});
  auto fetch = Fetcher("http://127.0.0.1:" + std::to_string(first.Port()) + "/old.htm");
  fetch->Fetch();
  EXPECT_EQ(fetch->Body(), "second body");
  EXPECT_EQ(second.Requests()[0],
            "GET /moved.htm HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(second.Port()) + "\r\n\r\n");
}

TEST(Fetch, ARelativeLocationIsTakenFromTheAddressAskedFor) {
  EXPECT_EQ(net::ResolveLocation("http://h:81/a/b.htm?q=/x", "c.htm"), "http://h:81/a/c.htm");
  EXPECT_EQ(net::ResolveLocation("http://h/a/b.htm", "/root.htm"), "http://h/root.htm");
  EXPECT_EQ(net::ResolveLocation("http://h", "c.htm"), "http://h/c.htm");
  EXPECT_EQ(net::ResolveLocation("http://h/a/", "//other/x"), "http://other/x");
  EXPECT_EQ(net::ResolveLocation("http://h/a/", "https://other/x"), "https://other/x");

  ScriptedServer server(
      {"HTTP/1.1 301 Moved Permanently\r\nLocation: /new/page.htm\r\n\r\n", "HTTP/1.1 200 OK\r\n\r\nmoved here"});
  auto fetch = Fetcher("http://127.0.0.1:" + std::to_string(server.Port()) + "/old/page.htm");
  fetch->Fetch();
  EXPECT_EQ(fetch->Body(), "moved here");
  EXPECT_EQ(fetch->Host, "127.0.0.1") << "the host stays";
  EXPECT_EQ(server.Requests()[1].substr(0, 30), "GET /new/page.htm HTTP/1.0\r\nHo");
}

TEST(Fetch, StatusLinesAndErrors) {
  {
    // A 1.1 status line is read as a 1.0 one: the error page is an error, never the document.
    ScriptedServer server({"HTTP/1.1 200 OK\r\n\r\n", "HTTP/1.1 404 Not Found\r\n\r\n<h1>404</h1>"});
    auto fetch = Fetcher("127.0.0.1:" + std::to_string(server.Port()) + "/x");
    try {
      fetch->Fetch();
      FAIL() << "404 should raise";
    } catch (const net::EProtocolError& e) {
      EXPECT_STREQ(e.what(), "Not Found");
      EXPECT_EQ(e.Code, 404);
    }
    EXPECT_EQ(fetch->Body(), "");
  }
  {
    // A status line too short to hold a code is the conversion error.
    ScriptedServer server({"HTTP/1.1\r\n\r\n"});
    auto fetch = Fetcher("127.0.0.1:" + std::to_string(server.Port()));
    try {
      fetch->Fetch();
      FAIL() << "a status line without a code should raise";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "'' is not a valid integer value");
    }
  }
  {
    // A HEAD error is ignored; a GET status above 299 raises its text.
    ScriptedServer server({"HTTP/1.0 500 Broken\r\n\r\n", "HTTP/1.0 403 Forbidden\r\n\r\nno"});
    auto fetch = Fetcher("127.0.0.1:" + std::to_string(server.Port()));
    try {
      fetch->Fetch();
      FAIL() << "403 should raise";
    } catch (const net::EProtocolError& e) {
      EXPECT_STREQ(e.what(), "Forbidden");
      EXPECT_EQ(e.Code, 403);
    }
  }
  {
    // No header at all, and a lone LF inside a line that is dropped.
    ScriptedServer server({"", "<HTML>\n<body>"});
    auto fetch = Fetcher("127.0.0.1:" + std::to_string(server.Port()));
    fetch->Fetch();
    EXPECT_EQ(fetch->Body(), "") << "the headerless answer is read as its header";
  }
}

TEST(Fetch, ClosedSilentFloodingAndMissingServers) {
  {
    ScriptedServer server({"HTTP/1.0 200 OK\r\n", "HTTP/1.0 200 OK\r\nContent-Le"});
    auto fetch = Fetcher("127.0.0.1:" + std::to_string(server.Port()));
    fetch->Fetch();
    EXPECT_EQ(fetch->Body(), "") << "a header cut short ends where the data ends";
  }
  {
    ScriptedServer server({"SILENT"});
    auto fetch = Fetcher("127.0.0.1:" + std::to_string(server.Port()));
    fetch->SetTimeLimit(std::chrono::milliseconds(200));
    try {
      fetch->Fetch();
      FAIL() << "a silent server should time out";
    } catch (const net::ETcpError& e) {
      EXPECT_STREQ(e.what(), "The server 127.0.0.1 did not answer in time");
    }
  }
  {
    ScriptedServer server({"HTTP/1.0 200 OK\r\n\r\n", "FLOOD"});
    auto fetch = Fetcher("127.0.0.1:" + std::to_string(server.Port()));
    fetch->SetMaxBody(1u << 20);
    try {
      fetch->Fetch();
      FAIL() << "an endless body should be refused";
    } catch (const net::ETcpError& e) {
      EXPECT_STREQ(e.what(), "The page at 127.0.0.1 is larger than 1 MB");
    }
  }
  {
    auto fetch = Fetcher("http://no-such-host.invalid/");
    try {
      fetch->Fetch();
      FAIL() << "the name should not resolve";
    } catch (const net::ETcpError& e) {
      EXPECT_STREQ(e.what(), "Couldn't resolve hostname no-such-host.invalid");
    }
  }
  {
    auto fetch = Fetcher("127.0.0.1:1");  // nobody listens on port 1
    EXPECT_THROW(fetch->Fetch(), net::ESocketError);
  }
}

TEST(Fetch, AConnectionThatIsNeverAcceptedTimesOut) {
  // A listener whose queue is full drops further connection requests, so connecting waits.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::vector<int> queued;
  for (int i = 0; i < 3; ++i) {
    queued.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
    connect(queued.back(), reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  auto fetch = Fetcher("127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
  fetch->SetTimeLimit(std::chrono::milliseconds(300));
  try {
    fetch->Fetch();
    FAIL() << "connecting should time out";
  } catch (const net::ETcpError& e) {
    EXPECT_STREQ(e.what(), "The server 127.0.0.1 did not answer in time");
  }
  for (int fd : queued) close(fd);
  close(listener);
}

TEST(QmtoolFetch, BodyToOutputAndFailuresToErrors) {
  ScriptedServer server({"HTTP/1.0 200 OK\r\n\r\n", "HTTP/1.0 200 OK\r\n\r\nbytes\r\nas\nsent\x80"});
  std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/p";
  char* args[] = {url.data()};
  std::ostringstream out, err;
  EXPECT_EQ(qmtool::RunFetchCommand(1, args, out, err), 0);
  EXPECT_EQ(out.str(), "bytes\r\nas\nsent\x80");
  std::string bad = "http://127.0.0.1:1/";
  char* badArgs[] = {bad.data()};
  std::ostringstream none, message;
  EXPECT_EQ(qmtool::RunFetchCommand(1, badArgs, none, message), 1);
  EXPECT_EQ(message.str(), "Error creating socket\n");
}

TEST(Fetch, ThroughAProxyTheWholeAddressIsThePath) {
  ScriptedServer proxy({"HTTP/1.0 200 OK\r\nLocation: http://elsewhere/\r\n\r\n", "HTTP/1.0 200 OK\r\n\r\nvia proxy"});
  auto fetch = Fetcher("http://example.org/x.htm");
  fetch->Proxy = "127.0.0.1:" + std::to_string(proxy.Port());
  fetch->Sender = "me@example.org";
  fetch->Reference = "http://example.org/";
  fetch->Fetch();
  EXPECT_EQ(fetch->Body(), "via proxy");
  const auto requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0],
            "HEAD http://example.org/x.htm HTTP/1.0\r\nHost: example.org\r\nFrom: me@example.org\r\n"
            "Referer: http://example.org/\r\n\r\n");
  EXPECT_EQ(requests[1],
            "GET http://elsewhere/ HTTP/1.0\r\nHost: elsewhere\r\nFrom: me@example.org\r\n"
            "Referer: http://example.org/\r\n\r\n")
      << "behind a proxy a location replaces only the path";
}
