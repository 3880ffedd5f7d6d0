// A certificate authority made at test time with OpenSSL: its own key and
// self-signed certificate, and a server certificate it issued for 127.0.0.1
// and localhost. Tests trust the authority only through the URL loader's
// configuration, so nothing on the machine trusts these keys.
#pragma once

#include <string>

typedef struct ssl_ctx_st SSL_CTX;

class TestCertificateAuthority
{
public:
    // One authority per test program: key generation is the slow part.
    static const TestCertificateAuthority& Get();
    // Another authority, which issued nothing the loopback server shows:
    // trusting only it makes the server's certificate untrusted without
    // reading the system's (large) store.
    static const TestCertificateAuthority& Stranger();

    // The authority's certificate, PEM-encoded: what a client is told to trust.
    const std::string& CertificatePEM() const { return m_CertificatePEM; }
    // A new server-side TLS context holding the issued certificate and its key.
    SSL_CTX* NewServerContext() const;

    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

private:
    TestCertificateAuthority();
    ~TestCertificateAuthority();

    struct Keys;
    Keys* m_Keys;
    std::string m_CertificatePEM;
};
