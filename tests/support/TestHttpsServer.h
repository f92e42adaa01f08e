#pragma once
// A local HTTPS server for tests: a certificate authority and a server
// certificate for 127.0.0.1 and localhost are made fresh in memory (OpenSSL),
// the authority is written to a PEM file for the client to trust, and a
// cpp-httplib server answers on an ephemeral port of 127.0.0.1 from a thread
// of its own. Handlers that must keep a client waiting block on Release().

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace tlsdetail {

inline void AddExtension(X509* certificate, X509* issuer, int id, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, id, value);
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

inline X509* MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                             long serial) {
    X509* certificate = X509_new();
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1,
                               -1, 0);
    X509_set_issuer_name(certificate, issuer != nullptr ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer != nullptr ? issuer : certificate;
    if (issuer == nullptr) {
        AddExtension(certificate, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(certificate, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(certificate, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(certificate, signer, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
        AddExtension(certificate, signer, NID_ext_key_usage, "serverAuth");
    }
    X509_sign(certificate, issuerKey != nullptr ? issuerKey : key, EVP_sha256());
    return certificate;
}

} // namespace tlsdetail

class TestHttpsServer {
public:
    // `secure` false gives a plain HTTP server (for the loopback rule).
    explicit TestHttpsServer(bool secure = true) {
        if (secure) {
            _caKey = EVP_EC_gen("P-256");
            _ca = tlsdetail::MakeCertificate(_caKey, "Bolt Brawl Test CA", nullptr, nullptr, 1);
            _serverKey = EVP_EC_gen("P-256");
            _serverCertificate = tlsdetail::MakeCertificate(_serverKey, "localhost", _ca, _caKey, 2);
            _caFile = (std::filesystem::temp_directory_path() /
                       ("bb-test-ca-" + std::to_string(getpid()) + "-" + std::to_string(NextId()) + ".pem"))
                          .string();
            FILE* file = std::fopen(_caFile.c_str(), "w");
            PEM_write_X509(file, _ca);
            std::fclose(file);
            _server = std::make_unique<httplib::SSLServer>(_serverCertificate, _serverKey);
        } else {
            _server = std::make_unique<httplib::Server>();
        }
    }

    ~TestHttpsServer() {
        Release();
        if (_thread.joinable()) {
            // stop() is lost on a loop that has not started yet.
            while (!_server->is_running()) {
                std::this_thread::yield();
            }
            _server->stop();
            _thread.join();
        }
        _server.reset();
        if (!_caFile.empty()) {
            std::filesystem::remove(_caFile);
        }
        X509_free(_serverCertificate);
        X509_free(_ca);
        EVP_PKEY_free(_serverKey);
        EVP_PKEY_free(_caKey);
    }
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    httplib::Server& Routes() { return *_server; }

    // Call after the routes are set.
    void Start() {
        _port = _server->bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0);
        // The socket already listens: clients queue until the accept loop runs.
        _thread = std::thread([this] { _server->listen_after_bind(); });
    }

    int Port() const { return _port; }
    const std::string& CaFile() const { return _caFile; }
    std::string Url(const std::string& path, const char* host = "127.0.0.1") const {
        return std::string(_caFile.empty() ? "http" : "https") + "://" + host + ":" + std::to_string(_port) + path;
    }

    // Blocks a handler until the test lets it go (at the latest when the server closes).
    void Hold() {
        std::unique_lock lock(_mutex);
        _released.wait(lock, [this] { return _open; });
    }
    void Release() {
        {
            std::lock_guard lock(_mutex);
            _open = true;
        }
        _released.notify_all();
    }

private:
    static int NextId() {
        static int id = 0;
        return ++id;
    }

    EVP_PKEY* _caKey = nullptr;
    X509* _ca = nullptr;
    EVP_PKEY* _serverKey = nullptr;
    X509* _serverCertificate = nullptr;
    std::string _caFile;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _released;
    bool _open = false;
};

} // namespace testsupport
