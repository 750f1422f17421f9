// The asynchronous HTTP client against scripted plain and TLS servers on 127.0.0.1: its states and events,
// requests, relocation, proxies, bodies, errors, cancellation and certificate checks.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>

#include "net/HttpClient.h"
#include "platform/headless/PollEventLoop.h"
#include "testsupport/ScriptedServer.h"
#include "testsupport/TestCertificates.h"

using net::THttpClient;
using net::THttpRequest;
using net::THttpState;

namespace {

// A lookup that never ends until it is cancelled.
class PendingLookup : public platform::HostLookup {};

class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    client.RcvdStream = &body;
    client.OnRequestDone = [this](THttpRequest type, int error) {
      done.push_back({type, error});
      EXPECT_EQ(client.State(), THttpState::httpReady) << "the state is ready before the request is done";
    };
  }
  // Starts a GET of url and runs the loop until the request is done.
  void Get(const std::string& url) {
    client.URL = url;
    client.GetASync();
    Finish();
  }
  void Finish() {
    const std::size_t before = done.size();
    ASSERT_TRUE(loop.RunUntil([&] { return done.size() > before; }, 20000)) << "the request never ended";
  }
  int LastError() const { return done.empty() ? -1 : done.back().second; }

  platform::headless::PollEventLoop loop;
  THttpClient client{loop};
  std::ostringstream body;
  std::vector<std::pair<THttpRequest, int>> done;
};

const char* const kStateNames[] = {"ready",     "not connected", "lookup", "lookup done",
                                   "connected", "header",        "body",   "aborting"};

}  // namespace

TEST_F(HttpClientTest, AGetPassesEveryStateAndRaisesItsEventsInOrder) {
  ScriptedServer server(
      {"HTTP/1.0 200 OK\r\nContent-Type: Text/HTML\r\nContent-Length: 11\r\n\r\n{{pause 50}}hello world"});
  std::vector<std::string> events;
  client.OnStateChange = [&] { events.push_back(kStateNames[static_cast<int>(client.State())]); };
  client.OnSessionConnected = [&](int error) { events.push_back("connected " + std::to_string(error)); };
  client.OnHeaderBegin = [&] { events.push_back("header begin"); };
  client.OnHeaderData = [&](const std::string& line) { events.push_back("line " + line); };
  client.OnHeaderEnd = [&] { events.push_back("header end"); };
  client.OnDocBegin = [&] { events.push_back("doc begin"); };
  client.OnDocEnd = [&] { events.push_back("doc end"); };
  client.OnCommand = [&](const std::string& line) { events.push_back("command " + line); };
  client.Agent = "Quillmark";
  int lookups = 0;
  client.CtrlSocket().LookupStarter = [&](auto&&...) {
    ++lookups;
    return std::unique_ptr<platform::HostLookup>();
  };
  client.URL = server.Url("/dir/page.htm?x=1");
  client.GetASync();
  EXPECT_TRUE(done.empty()) << "the request returns at once";
  Finish();
  EXPECT_EQ(lookups, 0) << "a dotted address needs no lookup";
  const std::string host = "Host: 127.0.0.1:" + std::to_string(server.Port());
  EXPECT_EQ(events, (std::vector<std::string>{
                        "not connected", "lookup", "lookup done", "connected", "connected 0", "header",
                        "command GET /dir/page.htm?x=1 HTTP/1.0", "command User-Agent: Quillmark", "command " + host,
                        "command ", "header begin", "line HTTP/1.0 200 OK", "line Content-Type: Text/HTML",
                        "line Content-Length: 11", "body", "header end", "doc begin", "doc end", "ready"}));
  EXPECT_EQ(done, (std::vector<std::pair<THttpRequest, int>>{{THttpRequest::httpGET, 0}}));
  EXPECT_EQ(body.str(), "hello world");
  EXPECT_EQ(client.StatusCode(), 200);
  EXPECT_EQ(client.ReasonPhrase(), "OK");
  EXPECT_EQ(client.ContentType(), "text/html");
  EXPECT_EQ(client.ContentLength(), 11);
  EXPECT_EQ(client.RcvdCount(), 11);
  EXPECT_EQ(client.RcvdHeader().size(), 3u);
  EXPECT_EQ(client.DocName(), "page.htm");
  EXPECT_EQ(server.Requests()[0], "GET /dir/page.htm?x=1 HTTP/1.0\r\nUser-Agent: Quillmark\r\n" + host + "\r\n\r\n");
}

TEST_F(HttpClientTest, ABusyClientAndAnEmptyPostAreRefusedAtOnce) {
  ScriptedServer server({"SILENT"});
  client.URL = server.Url();
  client.GetASync();
  try {
    client.GetASync();
    FAIL() << "a second request should be refused";
  } catch (const net::EHttpException& e) {
    EXPECT_STREQ(e.what(), "HTTP component is busy");
    EXPECT_EQ(e.Code, 1);
  }
  client.Abort();
  Finish();
  try {
    client.PostASync();
    FAIL() << "a post without data should be refused";
  } catch (const net::EHttpException& e) {
    EXPECT_STREQ(e.what(), "HTTP component has nothing to post");
    EXPECT_EQ(e.Code, 2);
  }
}

TEST_F(HttpClientTest, NamesAreLookedUpAndAFailedLookupEndsTheRequest) {
  ScriptedServer server({"HTTP/1.0 200 OK\r\n\r\nby name"});
  std::vector<std::string> asked;
  client.CtrlSocket().LookupStarter = [&](platform::EventLoop& loop, const std::string& host, auto answer) {
    asked.push_back(host);
    loop.Post([answer, known = host == "www.example.test"] { answer(known ? "127.0.0.1" : "", known ? 0 : 11001); });
    return std::make_unique<PendingLookup>();
  };
  Get("http://www.example.test:" + std::to_string(server.Port()) + "/");
  EXPECT_EQ(body.str(), "by name");
  EXPECT_EQ(server.Requests()[0].find("Host: www.example.test:"), 16u);
  Get("http://nowhere.test/");
  EXPECT_EQ(client.StatusCode(), 404);
  EXPECT_EQ(client.ReasonPhrase(), "can't resolve hostname to IP address");
  EXPECT_EQ(asked, (std::vector<std::string>{"www.example.test", "nowhere.test"}));
  Get("http:///");
  EXPECT_EQ(client.ReasonPhrase(), "can't resolve hostname to IP address") << "an empty host name";
}

TEST_F(HttpClientTest, StatusLinesBareDocumentsAndDocumentNames) {
  ScriptedServer server({"HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\n\r\nnot read",
                         "<html><body>\nno header\n", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>",
                         "HTTP/1.0 200 OK\r\n\r\nx",
                         "HTTP/1.0 200 OK\r\nWWW-Authenticate: Basic realm=\"site\"\r\n\r\nx"});
  Get(server.Url("/missing.htm"));
  EXPECT_EQ(client.StatusCode(), 404);
  EXPECT_EQ(client.ReasonPhrase(), "Not Found");
  EXPECT_EQ(client.RcvdHeader(), (std::vector<std::string>{"HTTP/1.1 404 Not Found"})) << "closed after the status";
  EXPECT_EQ(body.str(), "");
  Get(server.Url("/"));
  EXPECT_EQ(body.str(), "<html><body>\nno header\n");
  EXPECT_EQ(client.ContentType(), "text/html");
  EXPECT_EQ(client.DocName(), "document.htm");
  Get(server.Url("/cgi/setup.exe"));
  EXPECT_EQ(client.DocName(), "setup.htm") << "an .exe served as HTML is a page";
  Get(server.Url("/files/release.zip?mirror=2"));
  EXPECT_EQ(client.DocName(), "release.zip");
  EXPECT_TRUE(client.WWWAuthenticate().empty());
  Get(server.Url("/files/"));
  EXPECT_EQ(client.DocName(), "files");
  EXPECT_EQ(client.WWWAuthenticate(), (std::vector<std::string>{"Basic realm=\"site\""}));
}

TEST_F(HttpClientTest, ALocationClosesAndRepeatsTheRequestAtTheNewPlace) {
  ScriptedServer target({"HTTP/1.0 200 OK\r\n\r\narrived"});
  ScriptedServer first({"HTTP/1.0 302 Found\r\nLocation: next/step.htm\r\n\r\n",
                        "HTTP/1.0 301 Moved\r\nLocation: " + target.Url("/end.htm") + "\r\n\r\nignored body"});
  std::vector<std::string> locations;
  client.OnLocationChange = [&] { locations.push_back(client.Location()); };
  Get(first.Url("/a/start.htm"));
  EXPECT_EQ(body.str(), "arrived");
  EXPECT_EQ(locations, (std::vector<std::string>{first.Url("/a/next/step.htm"), target.Url("/end.htm")}));
  EXPECT_EQ(first.Requests()[1].substr(0, 27), "GET /a/next/step.htm HTTP/1");
  EXPECT_EQ(done.size(), 1u) << "one request, one end";

  // A header cut off before its end relocates nothing: the request ends (it used to start over for ever).
  ScriptedServer cut({"HTTP/1.0 301 Moved\r\nLocation: /elsewhere\r\n", "HTTP/1.0 200 OK\r\n\r\nnot asked for"});
  locations.clear();
  Get(cut.Url());
  EXPECT_TRUE(locations.empty());
  EXPECT_EQ(cut.Requests().size(), 1u);
}

TEST_F(HttpClientTest, AProxyIsAskedForTheWholeAddressWithItsCredentials) {
  ScriptedServer proxy({"HTTP/1.0 200 OK\r\n\r\nproxied"});
  client.Proxy = "127.0.0.1";
  client.ProxyPort = std::to_string(proxy.Port());
  client.ProxyUsername = "proxy";
  client.ProxyPassword = "pass";
  client.Cookie = "a=1";
  Get("http://user:secret@example.org/x.htm");
  EXPECT_EQ(body.str(), "proxied");
  EXPECT_EQ(client.Username, "user") << "credentials in the address replace the client's";
  EXPECT_EQ(proxy.Requests()[0],
            "GET http://example.org/x.htm HTTP/1.0\r\nHost: example.org\r\n"
            "Authorization: Basic dXNlcjpzZWNyZXQ=\r\nProxy-Authorization: Basic cHJveHk6cGFzcw==\r\n"
            "Cookie: a=1\r\n\r\n");

  client.Proxy = "127.0.0.1:1";
  Get("https://example.org/");
  EXPECT_EQ(client.ReasonPhrase(), "Secure addresses cannot be fetched through a proxy");
}

TEST_F(HttpClientTest, PostsSendTheirDataAndHeadersAsked) {
  ScriptedServer server({"HTTP/1.0 200 OK\r\n\r\nposted"});
  const std::string form = "name=value&other=1";
  client.SendStream = &form;
  client.ModifiedSince = 784111777;  // Sun, 06 Nov 1994 08:49:37 GMT
  client.Sender = "me@example.org";
  client.Reference = "http://example.org/";
  client.NoCache = true;
  int sendEnds = 0;
  client.OnSendEnd = [&] { ++sendEnds; };
  client.URL = server.Url("/form");
  client.PostASync();
  Finish();
  EXPECT_EQ(done.back().first, THttpRequest::httpPOST);
  EXPECT_EQ(body.str(), "posted");
  EXPECT_EQ(client.SentCount(), static_cast<long long>(form.size()));
  EXPECT_EQ(sendEnds, 1);
  EXPECT_EQ(server.Requests()[0],
            "POST /form HTTP/1.0\r\nFrom: me@example.org\r\nReferer: http://example.org/\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\nHost: 127.0.0.1:" +
                std::to_string(server.Port()) +
                "\r\nPragma: no-cache\r\nContent-Length: 18\r\n"
                "If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n\r\n" +
                form);
}

TEST_F(HttpClientTest, BodiesWithAndWithoutALengthArriveWhole) {
  const std::string large(300000, 'b');
  ScriptedServer server({"HTTP/1.0 200 OK\r\nContent-Length: 300000\r\n\r\n" + large,
                         "HTTP/1.0 200 OK\r\n\r\n" + large.substr(0, 5000) + "{{pause 30}}" + large.substr(5000)});
  std::vector<long long> counts;
  client.OnDocData = [&](const char*, std::size_t) { counts.push_back(client.RcvdCount()); };
  Get(server.Url());
  EXPECT_EQ(body.str(), large);
  EXPECT_EQ(client.ContentLength(), 300000);
  EXPECT_GT(counts.size(), 1u) << "the body is handed on as it arrives";
  EXPECT_EQ(counts.back(), 300000);
  body.str("");
  Get(server.Url());
  EXPECT_EQ(body.str(), large);
  EXPECT_EQ(client.ContentLength(), -1);
}

TEST_F(HttpClientTest, ErrorsEndTheRequestWithAStatusAReasonAndACode) {
  Get("http://127.0.0.1:1/");
  EXPECT_EQ(client.StatusCode(), 404);
  EXPECT_EQ(client.ReasonPhrase(), "Connection refused (Error #10061)");
  EXPECT_EQ(LastError(), 10061);
  {
    ScriptedServer server({"HTTP/1.0 200 OK\r\nX-Long: " + std::string(9000, 'l') + "\r\n\r\n"});
    Get(server.Url());
    EXPECT_EQ(client.ReasonPhrase(), "HTTP line too long");
    EXPECT_EQ(LastError(), net::httperrLineTooLong);
  }
  {
    ScriptedServer server({"HTTP/1.0 200 OK\r\n{{hold}}\r\nlate"});
    client.TimeLimitMs = 150;
    Get(server.Url());
    EXPECT_EQ(client.ReasonPhrase(), "The server 127.0.0.1 did not answer in time");
    EXPECT_EQ(LastError(), net::httperrTimedOut);
    client.TimeLimitMs = 30000;
  }
  {
    // Five gaps of 100 ms, each well inside the limit, and longer than the limit together.
    ScriptedServer server(
        {"HTTP/1.0 200 OK\r\n{{pause 100}}\r\n{{pause 100}}a{{pause 100}}b{{pause 100}}c{{pause 100}}d"});
    client.TimeLimitMs = 400;
    Get(server.Url());
    EXPECT_EQ(body.str(), "abcd") << "a slow server that keeps sending is not cut off";
    EXPECT_EQ(LastError(), 0);
    client.TimeLimitMs = 30000;
  }
  {
    ScriptedServer server({"FLOOD"});
    client.MaxBody = 1 << 20;
    Get(server.Url());
    EXPECT_EQ(client.ReasonPhrase(), "The page at 127.0.0.1 is larger than 1 MB");
    EXPECT_EQ(LastError(), net::httperrTooLarge);
    client.MaxBody = 0;
  }
}

TEST_F(HttpClientTest, AbortingEndsTheRequestWhereverItIs) {
  client.CtrlSocket().LookupStarter = [](auto&&...) { return std::make_unique<PendingLookup>(); };
  client.URL = "http://slow.test/";
  client.GetASync();
  loop.RunFor(20);
  EXPECT_EQ(client.State(), THttpState::httpDnsLookup);
  client.Abort();
  EXPECT_EQ(client.State(), THttpState::httpReady) << "a lookup ends at once";
  EXPECT_TRUE(done.empty()) << "but the end is reported from the loop";
  Finish();
  EXPECT_EQ(LastError(), net::httperrAborted);
  EXPECT_EQ(client.StatusCode(), 404);
  EXPECT_EQ(client.ReasonPhrase(), "Connection aborted on request");

  ScriptedServer server({"HTTP/1.0 200 OK\r\n\r\nsome{{pause 5000}}more"});
  client.OnDocData = [&](const char*, std::size_t) { client.Abort(); };
  Get(server.Url());
  EXPECT_EQ(LastError(), net::httperrAborted);
  EXPECT_EQ(body.str(), "some");
  client.Abort();  // nothing runs: harmless
  loop.RunFor(20);
  EXPECT_EQ(done.size(), 2u);
}

// A send that fails in a way no connection survives ends the request with its message and number; nothing
// is thrown through the event loop. (Once the first part of a large form has gone, the connection's socket
// is swapped for a UDP one: sending the rest on it fails with "Message too long". The server never reads,
// so the kernel's buffers fill long before the form has gone, however busy the machine.)
TEST_F(HttpClientTest, ASendThatFailsEndsTheRequestWithItsMessage) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
  const int port = ntohs(address.sin_port);
  const std::string form(64 << 20, 'f');
  client.SendStream = &form;
  client.OnSendData = [&](std::size_t) {
    for (int fd = 3; fd < 1024; ++fd) {
      sockaddr_in peer{};
      socklen_t length = sizeof peer;
      if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || ntohs(peer.sin_port) != port) continue;
      const int udp = socket(AF_INET, SOCK_DGRAM, 0);
      dup2(udp, fd);
      close(udp);
      return;
    }
  };
  client.URL = "http://127.0.0.1:" + std::to_string(port) + "/form";
  client.PostASync();
  Finish();
  close(listener);
  EXPECT_EQ(client.ReasonPhrase(), "TryToSend failed: Message too long");
  EXPECT_EQ(LastError(), 10040);
  EXPECT_EQ(client.StatusCode(), 404);
}

class HttpsTest : public HttpClientTest {
 protected:
  static void SetUpTestSuite() {
    certificates =
        new TestCertificates(std::filesystem::temp_directory_path() / ("quillmark-tls-" + std::to_string(::getpid())));
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(std::filesystem::path(certificates->CAFile()).parent_path());
    delete certificates;
  }
  static TestCertificates* certificates;
};
TestCertificates* HttpsTest::certificates = nullptr;

TEST_F(HttpsTest, AVerifiedServerIsReadAndPlainRedirectsLeadToIt) {
  const auto identity = certificates->Issue("loopback", {"localhost", "127.0.0.1"});
  ScriptedServer secure({"HTTP/1.0 200 OK\r\n\r\nsecret page", "HTTP/1.0 200 OK\r\n\r\nby name"}, &identity);
  ScriptedServer plain({"HTTP/1.0 301 Moved\r\nLocation: " + secure.Url("/page.htm") + "\r\n\r\n"});
  client.CAFile = certificates->CAFile();
  Get(plain.Url());
  EXPECT_EQ(LastError(), 0) << client.ReasonPhrase();
  EXPECT_EQ(body.str(), "secret page");
  EXPECT_EQ(secure.Requests()[0],
            "GET /page.htm HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(secure.Port()) + "\r\n\r\n");
  body.str("");
  Get("https://localhost:" + std::to_string(secure.Port()) + "/");
  EXPECT_EQ(body.str(), "by name");
}

TEST_F(HttpsTest, CertificatesThatDoNotVerifyLoadNothing) {
  const auto selfSigned = certificates->Issue("self", {"127.0.0.1"}, true);
  const auto otherName = certificates->Issue("other", {"other.example"});
  const auto good = certificates->Issue("good", {"127.0.0.1"});
  ScriptedServer untrusted({"HTTP/1.0 200 OK\r\n\r\nmust not load"}, &selfSigned);
  ScriptedServer misnamed({"HTTP/1.0 200 OK\r\n\r\nmust not load"}, &otherName);
  ScriptedServer trusted({"HTTP/1.0 200 OK\r\n\r\nmust not load either"}, &good);
  client.CAFile = certificates->CAFile();
  Get(untrusted.Url());
  EXPECT_EQ(client.ReasonPhrase(), "The certificate of 127.0.0.1 could not be verified: self-signed certificate");
  EXPECT_EQ(LastError(), net::httperrSecureConnection);
  Get(misnamed.Url());
  EXPECT_EQ(client.ReasonPhrase(), "The certificate of 127.0.0.1 could not be verified: IP address mismatch");
  client.CAFile.clear();
  Get(trusted.Url());
  EXPECT_EQ(client.ReasonPhrase(),
            "The certificate of 127.0.0.1 could not be verified: unable to get local issuer certificate")
      << "the test authority is trusted only when asked";
  EXPECT_EQ(body.str(), "");
  EXPECT_TRUE(untrusted.Requests().empty() && misnamed.Requests().empty() && trusted.Requests().empty())
      << "nothing is sent to a server that did not prove who it is";
  // The servers see the handshakes fail on their own threads, a moment after the client has given up.
  EXPECT_TRUE(loop.RunUntil(
      [&] { return untrusted.FailedHandshakes() + misnamed.FailedHandshakes() + trusted.FailedHandshakes() == 3; },
      5000));
}

TEST(HostLookup, NamesResolveOnAThreadAndACancelledLookupNeverAnswers) {
  platform::headless::PollEventLoop loop;
  std::string address;
  int error = -1;
  auto lookup = platform::StartHostLookup(loop, "localhost", [&](const std::string& found, int failure) {
    address = found;
    error = failure;
  });
  ASSERT_TRUE(loop.RunUntil([&] { return error >= 0; }, 10000));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(address, "127.0.0.1");

  int answers = 0;
  auto cancelled = platform::StartHostLookup(loop, "localhost", [&](const std::string&, int) { ++answers; });
  cancelled.reset();
  loop.RunFor(200);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(loop.Watched(), 0) << "nothing is left watched";
  EXPECT_EQ(platform::SocketErrorNumber(ECONNREFUSED), 10061);
  EXPECT_EQ(net::WSocketErrorDesc(10061), "Connection refused");
  EXPECT_EQ(net::WSocketErrorDesc(12345), "Not a WinSock error");
}
