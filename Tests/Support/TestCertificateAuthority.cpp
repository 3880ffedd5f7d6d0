/*
 * Builds in memory an authority with a self-signed certificate, plus a server certificate signed
 * by it, and hands out TLS server contexts that present the latter. The constructor does all the
 * signing: both keys come first, then the authority's certificate, then the server's, which needs
 * the first as its issuer. Both certificates pass through the same helper, where a null issuer
 * selects the authority's set of extensions. A failed check aborts the whole test program, so
 * callers have no error to handle.
 */
#include "Tests/Support/TestCertificateAuthority.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <cstdio>

namespace
{
constexpr long kValiditySeconds = 24L * 60 * 60;
// Clocks of a loaded machine may lag a little behind the moment of signing.
constexpr long kBackdateSeconds = 60L * 60;

void Require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "test certificate authority: %s failed\n", what);
    std::abort();
}

void AddExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    // The context tells OpenSSL whose keys the value refers to: "hash" is computed from the
    // certificate's own public key, "keyid" is read from the issuer's key identifier. The public
    // key must therefore be set before this is called.
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Require(extension != nullptr, value);
    // The certificate takes a copy, appended at the end (-1), so the extension is still freed
    // here.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate for `key` named `commonName`; self-signed when issuer is null.
X509* NewCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey)
{
    X509* certificate = X509_new();
    Require(certificate != nullptr, "X509_new");
    // Versions count from zero: 2 means X.509 v3, the first version that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    // Both limits are offsets from now: a certificate made at 12:00 is valid from 11:00 until
    // 12:00 the next day.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -kBackdateSeconds);
    X509_gmtime_adj(X509_getm_notAfter(certificate), kValiditySeconds);
    X509_set_pubkey(certificate, key);
    X509_NAME* subject = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1,
                               -1, 0);
    X509* signer = issuer != nullptr ? issuer : certificate;
    // When self-signing, the signer is this same certificate, so its subject name has to be filled
    // in before it is copied as the issuer.
    X509_set_issuer_name(certificate, X509_get_subject_name(signer));
    AddExtension(certificate, signer, NID_subject_key_identifier, "hash");
    if (issuer == nullptr)
    {
        AddExtension(certificate, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(certificate, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    else
    {
        AddExtension(certificate, signer, NID_authority_key_identifier, "keyid");
        AddExtension(certificate, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(certificate, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        AddExtension(certificate, signer, NID_ext_key_usage, "serverAuth");
        // A client that connects by address compares it with the IP entry here, not with the
        // common name.
        AddExtension(certificate, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    // Signing comes last because the signature covers every field and extension above. X509_sign
    // returns the signature's size, or 0 on failure.
    Require(X509_sign(certificate, issuerKey != nullptr ? issuerKey : key, EVP_sha256()) > 0, "X509_sign");
    return certificate;
}

std::string ToPEM(X509* certificate)
{
    BIO* memory = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(memory, certificate);
    char* bytes = nullptr;
    // The pointer leads into the BIO's own buffer, which has no terminating zero: the text is
    // copied by length before the BIO is freed.
    const long length = BIO_get_mem_data(memory, &bytes);
    std::string pem(bytes, static_cast<size_t>(length));
    BIO_free(memory);
    return pem;
}
}  // namespace

// Has no destructor of its own; the authority's destructor releases the four objects.
struct TestCertificateAuthority::Keys
{
    EVP_PKEY* authorityKey = nullptr;
    X509* authorityCertificate = nullptr;
    EVP_PKEY* serverKey = nullptr;
    X509* serverCertificate = nullptr;
};

const TestCertificateAuthority& TestCertificateAuthority::Get()
{
    static const TestCertificateAuthority s_Authority;
    return s_Authority;
}

const TestCertificateAuthority& TestCertificateAuthority::Stranger()
{
    // Runs the same constructor, so names and serial numbers equal those of the other authority;
    // only the keys, and thus the signatures, differ.
    static const TestCertificateAuthority s_Stranger;
    return s_Stranger;
}

TestCertificateAuthority::TestCertificateAuthority() : m_Keys(new Keys)
{
    m_Keys->authorityKey = EVP_EC_gen("P-256");
    m_Keys->serverKey = EVP_EC_gen("P-256");
    Require(m_Keys->authorityKey != nullptr && m_Keys->serverKey != nullptr, "EVP_EC_gen");
    m_Keys->authorityCertificate =
        NewCertificate(m_Keys->authorityKey, "Pellmora Test Authority", 1, nullptr, nullptr);
    m_Keys->serverCertificate =
        NewCertificate(m_Keys->serverKey, "127.0.0.1", 2, m_Keys->authorityCertificate, m_Keys->authorityKey);
    m_CertificatePEM = ToPEM(m_Keys->authorityCertificate);
}

TestCertificateAuthority::~TestCertificateAuthority()
{
    X509_free(m_Keys->serverCertificate);
    X509_free(m_Keys->authorityCertificate);
    EVP_PKEY_free(m_Keys->serverKey);
    EVP_PKEY_free(m_Keys->authorityKey);
    delete m_Keys;
}

// The caller owns the context and frees it with SSL_CTX_free. It holds its own references to the
// certificate and key. The key is set second so that OpenSSL can check that it matches the
// certificate.
SSL_CTX* TestCertificateAuthority::NewServerContext() const
{
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    Require(context != nullptr, "SSL_CTX_new");
    Require(SSL_CTX_use_certificate(context, m_Keys->serverCertificate) == 1, "SSL_CTX_use_certificate");
    Require(SSL_CTX_use_PrivateKey(context, m_Keys->serverKey) == 1, "SSL_CTX_use_PrivateKey");
    return context;
}
