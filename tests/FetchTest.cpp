// The page fetch of Open Web File against scripted HTTP servers that the test runs on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>

#include "net/TcpFetch.h"
#include "platform/headless/PollEventLoop.h"
#include "qmtool/FetchCommand.h"
#include "testsupport/ScriptedServer.h"
#include "testsupport/TestCertificates.h"

using net::SplitAddress;

namespace {

class Fetch : public ::testing::Test {
 protected:
  // Runs a fetch of url to its end; the error it ended with, or nothing.
  std::exception_ptr Run(const std::string& url) {
    fetch.URL = url;
    bool finished = false;
    std::exception_ptr failure;
    fetch.Fetch([&](std::exception_ptr error) {
      failure = error;
      finished = true;
    });
    EXPECT_TRUE(loop.RunUntil([&] { return finished; }, 20000)) << "the fetch never ended";
    return failure;
  }
  // The message of the error of type E the fetch of url ended with.
  template <typename E>
  std::string ErrorOf(const std::string& url) {
    try {
      if (auto failure = Run(url)) std::rethrow_exception(failure);
    } catch (const E& e) {
      return e.what();
    } catch (const std::exception& e) {
      return std::string("another error: ") + e.what();
    }
    return "no error";
  }

  platform::headless::PollEventLoop loop;
  net::THttpFetch fetch{loop};
};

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
  p = SplitAddress("/only/a/path");
  EXPECT_EQ(p.scheme, "http");
  EXPECT_EQ(p.host, "");
  EXPECT_EQ(p.path, "/only/a/path");
  p = SplitAddress("http:page.htm");
  EXPECT_EQ(p.scheme, "http");
  EXPECT_EQ(p.path, "page.htm");
  p = SplitAddress("https://h/a:b@c");
  EXPECT_EQ(p.host, "h") << "a colon or at sign in the path is not the authority's";
  EXPECT_EQ(p.port, "");
  EXPECT_EQ(p.user, "");
}

TEST_F(Fetch, SendsHeadThenGetAndKeepsTheBody) {
  ScriptedServer server({"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n",
                         "HTTP/1.0 200 OK\r\nContent-Length: 13\r\ncontent-type: text/html\r\n\r\n<p>hello</p>\n"});
  fetch.Agent = "Quillmark";
  fetch.NoCache = true;
  EXPECT_FALSE(Run(server.Url("")));
  EXPECT_EQ(fetch.Body(), "<p>hello</p>\n");
  EXPECT_EQ(fetch.StatusCode(), 200);
  EXPECT_EQ(fetch.StatusText(), "OK");
  EXPECT_EQ(fetch.ContentLength(), 13);
  EXPECT_EQ(fetch.ContentType(), "text/html");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const std::string host = "Host: 127.0.0.1:" + std::to_string(server.Port()) + "\r\n";
  EXPECT_EQ(requests[0], "HEAD / HTTP/1.0\r\nUser-Agent: Quillmark\r\n" + host + "Pragma: no-cache\r\n\r\n");
  EXPECT_EQ(requests[1], "GET / HTTP/1.0\r\nUser-Agent: Quillmark\r\n" + host + "Pragma: no-cache\r\n\r\n");
}

TEST_F(Fetch, ALocationMovesTheGetToAnotherServer) {
  ScriptedServer second({"HTTP/1.0 200 OK\r\n\r\n", "HTTP/1.0 200 OK\r\n\r\nsecond body"});
  ScriptedServer first({"HTTP/1.0 302 Moved\r\nLocation: " + second.Url("/moved.htm") + "\r\n\r\n"});
  EXPECT_FALSE(Run(first.Url("/old.htm")));
  EXPECT_EQ(fetch.Body(), "second body");
  EXPECT_EQ(fetch.Location(), second.Url("/moved.htm"));
  EXPECT_EQ(second.Requests()[1],
            "GET /moved.htm HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(second.Port()) + "\r\n\r\n");
}

TEST_F(Fetch, ARelativeLocationIsTakenFromTheAddressAskedFor) {
  EXPECT_EQ(net::ResolveLocation("http://h:81/a/b.htm?q=/x", "c.htm"), "http://h:81/a/c.htm");
  EXPECT_EQ(net::ResolveLocation("http://h/a/b.htm", "/root.htm"), "http://h/root.htm");
  EXPECT_EQ(net::ResolveLocation("http://h", "c.htm"), "http://h/c.htm");
  EXPECT_EQ(net::ResolveLocation("http://h/a/", "//other/x"), "http://other/x");
  EXPECT_EQ(net::ResolveLocation("http://h/a/", "https://other/x"), "https://other/x");

  ScriptedServer server({"HTTP/1.1 301 Moved Permanently\r\nLocation: /new/page.htm\r\n\r\n",
                         "HTTP/1.1 301 Moved Permanently\r\nLocation: other.htm\r\n\r\n", "HTTP/1.1 200 OK\r\n\r\n",
                         "HTTP/1.1 200 OK\r\n\r\nmoved here"});
  EXPECT_FALSE(Run(server.Url("/old/page.htm")));
  EXPECT_EQ(fetch.Body(), "moved here");
  EXPECT_EQ(server.Requests()[3].substr(0, 31), "GET /new/other.htm HTTP/1.0\r\nHo");
}

TEST_F(Fetch, StatusLinesAndErrors) {
  {
    // A 1.1 status line is read as a 1.0 one: the error page is an error, never the document.
    ScriptedServer server({"HTTP/1.1 200 OK\r\n\r\n", "HTTP/1.1 404 Not Found\r\n\r\n<h1>404</h1>"});
    EXPECT_EQ(ErrorOf<net::EProtocolError>(server.Url("/x")), "Not Found");
    EXPECT_EQ(fetch.StatusCode(), 404);
    EXPECT_EQ(fetch.Body(), "");
  }
  {
    // A status line too short to hold a code, or a length that is not a number, is the conversion error.
    ScriptedServer server({"HTTP/1.1\r\n\r\n", "HTTP/1.0 200 OK\r\nContent-Length: many\r\n\r\nbody"});
    EXPECT_EQ(ErrorOf<std::invalid_argument>(server.Url()), "'' is not a valid integer value");
    EXPECT_EQ(ErrorOf<std::invalid_argument>(server.Url()), "'many' is not a valid integer value");
  }
  {
    // A HEAD error is ignored; a GET status above 299 raises its text.
    ScriptedServer server({"HTTP/1.0 500 Broken\r\n\r\n", "HTTP/1.0 403 Forbidden\r\n\r\nno"});
    EXPECT_EQ(ErrorOf<net::EProtocolError>(server.Url()), "Forbidden");
  }
  {
    // Without a status line no page came: a server that closes at once, one that sends something else,
    // and one that starts a document without a header (which the client itself reads as a body).
    ScriptedServer server({"", "", "", "garbage\r\nmore\r\n", "", "<HTML>\n<body>\r\n"});
    EXPECT_EQ(ErrorOf<net::ETcpError>(server.Url()), "The server 127.0.0.1 sent no answer");
    EXPECT_EQ(ErrorOf<net::ETcpError>(server.Url()), "The server 127.0.0.1 sent no answer");
    EXPECT_EQ(ErrorOf<net::ETcpError>(server.Url()), "The server 127.0.0.1 sent no answer");
    EXPECT_EQ(fetch.Body(), "");
  }
}

TEST_F(Fetch, ClosedSilentFloodingMissingAndRedirectingServers) {
  {
    ScriptedServer server({"HTTP/1.0 200 OK\r\n", "HTTP/1.0 200 OK\r\nContent-Le"});
    EXPECT_FALSE(Run(server.Url()));
    EXPECT_EQ(fetch.Body(), "") << "a header cut short ends where the data ends";
  }
  {
    ScriptedServer server({"SILENT"});
    fetch.TimeLimitMs = 200;
    EXPECT_EQ(ErrorOf<net::ETcpError>(server.Url()), "The server 127.0.0.1 did not answer in time");
    fetch.TimeLimitMs = 30000;
  }
  {
    ScriptedServer server({"HTTP/1.0 200 OK\r\n\r\n", "FLOOD"});
    fetch.MaxBody = 1 << 20;
    EXPECT_EQ(ErrorOf<net::ETcpError>(server.Url()), "The page at 127.0.0.1 is larger than 1 MB");
  }
  EXPECT_EQ(ErrorOf<net::ETcpError>("http://no-such-host.invalid/"), "Couldn't resolve hostname no-such-host.invalid");
  EXPECT_EQ(ErrorOf<net::ESocketError>("127.0.0.1:1"), "Error creating socket") << "nobody listens on port 1";
  {
    std::vector<std::string> loops(8, "HTTP/1.0 302 Again\r\nLocation: /again\r\n\r\n");
    ScriptedServer server(loops);
    EXPECT_EQ(ErrorOf<net::ETcpError>(server.Url()), "Too many redirections");
    EXPECT_EQ(server.Requests().size(), 6u) << "the first request and five redirections";
  }
}

TEST_F(Fetch, AConnectionThatIsNeverAcceptedTimesOutAndAbortingEndsAFetch) {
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
  fetch.TimeLimitMs = 300;
  EXPECT_EQ(ErrorOf<net::ETcpError>("127.0.0.1:" + std::to_string(ntohs(address.sin_port))),
            "The server 127.0.0.1 did not answer in time");
  for (int fd : queued) close(fd);
  close(listener);

  fetch.TimeLimitMs = 30000;
  ScriptedServer server({"SILENT"});
  loop.StartTimer(100, [this] { fetch.Abort(); });
  EXPECT_EQ(ErrorOf<net::EFetchCancelled>(server.Url()), "Connection aborted on request");
  EXPECT_FALSE(fetch.Running());
}

TEST(QmtoolFetch, BodyToOutputAndFailuresToErrors) {
  ScriptedServer server({"HTTP/1.0 200 OK\r\n\r\n", "HTTP/1.0 200 OK\r\n\r\nbytes\r\nas\nsent\x80"});
  std::string url = server.Url("/p");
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

TEST_F(Fetch, ThroughAProxyTheWholeAddressIsThePath) {
  ScriptedServer proxy({"HTTP/1.0 200 OK\r\nLocation: http://elsewhere/\r\n\r\n", "HTTP/1.0 200 OK\r\n\r\n",
                        "HTTP/1.0 200 OK\r\n\r\nvia proxy"});
  fetch.Proxy = "127.0.0.1:" + std::to_string(proxy.Port());
  fetch.Sender = "me@example.org";
  fetch.Reference = "http://example.org/";
  EXPECT_FALSE(Run("http://example.org:8081/x.htm"));
  EXPECT_EQ(fetch.Body(), "via proxy");
  const auto requests = proxy.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0],
            "HEAD http://example.org:8081/x.htm HTTP/1.0\r\nFrom: me@example.org\r\nReferer: http://example.org/\r\n"
            "Host: example.org:8081\r\n\r\n");
  EXPECT_EQ(requests[2],
            "GET http://elsewhere/ HTTP/1.0\r\nFrom: me@example.org\r\nReferer: http://example.org/\r\n"
            "Host: elsewhere\r\n\r\n")
      << "behind a proxy a location replaces only the path";
}

TEST_F(Fetch, SecureAddressesAreFetchedAndCheckedToo) {
  TestCertificates certificates(std::filesystem::temp_directory_path() /
                                ("quillmark-fetch-tls-" + std::to_string(::getpid())));
  const auto identity = certificates.Issue("server", {"127.0.0.1"});
  ScriptedServer server({"HTTP/1.0 200 OK\r\n\r\n", "HTTP/1.0 200 OK\r\n\r\n<p>secure</p>", "HTTP/1.0 200 OK\r\n\r\n"},
                        &identity);
  fetch.CAFile = certificates.CAFile();
  EXPECT_FALSE(Run(server.Url("/page.htm")));
  EXPECT_EQ(fetch.Body(), "<p>secure</p>");
  fetch.CAFile.clear();
  EXPECT_EQ(ErrorOf<net::ETcpError>(server.Url()),
            "The certificate of 127.0.0.1 could not be verified: unable to get local issuer certificate");
  EXPECT_EQ(fetch.Body(), "");

  ScriptedServer again({"HTTP/1.0 200 OK\r\n\r\n", "HTTP/1.0 200 OK\r\n\r\nvia qmtool"}, &identity);
  std::string caOption = "--cafile", caFile = certificates.CAFile(), url = again.Url();
  char* args[] = {caOption.data(), caFile.data(), url.data()};
  std::ostringstream out, err;
  EXPECT_EQ(qmtool::RunFetchCommand(3, args, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "via qmtool");
  std::filesystem::remove_all(std::filesystem::path(caFile).parent_path());
}
