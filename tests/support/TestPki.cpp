/*
 * Runs the openssl command line in one folder to make keys, self-signed roots and certificates
 * issued from them, and to sign files. The constructor lays out the configuration and the issuing
 * database that the later commands read. Names tie the steps together: a certificate's key and PEM
 * file are found by its name, so an issuer must be created before anything it issues. A failed
 * openssl command marks the running test as failed but does not stop it.
 */
#include "tests/support/TestPki.h"

#include "tests/support/TestRoot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace Zorv {
namespace Testing {

namespace {

// The paths are relative, so they work only with the folder as working directory, which RunOpenSsl
// sees to. The empty [dn] section is enough because each request brings its subject with -subj,
// and unique_subject = no lets one subject be issued twice.
char const* const Config = R"([ca]
default_ca = default
[default]
dir = .
database = ./index.txt
new_certs_dir = .
serial = ./serial
default_md = sha256
policy = any
unique_subject = no
[any]
commonName = supplied
[ca_ext]
basicConstraints = critical,CA:true
keyUsage = keyCertSign, cRLSign, digitalSignature
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[server_ext]
basicConstraints = CA:false
keyUsage = digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[signer_ext]
basicConstraints = CA:false
keyUsage = digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[signer_server_ext]
basicConstraints = CA:false
keyUsage = digitalSignature, keyEncipherment
extendedKeyUsage = codeSigning, serverAuth
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[signing_ca_ext]
basicConstraints = critical,CA:true
keyUsage = keyCertSign, cRLSign, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[encipherment_signer_ext]
basicConstraints = CA:false
keyUsage = keyEncipherment
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[req]
distinguished_name = dn
[dn]
)";

// UTC time in the form openssl takes for -startdate and -enddate: with -1 at 03:04:05 on 2 January
// 2030 it gives "20300101030405Z".
QString OpenSslDate(int days)
{
    return QDateTime::currentDateTimeUtc().addDays(days).toString("yyyyMMddHHmmss") + "Z";
}

// The names must match sections of Config. With no default case, a compiler that warns about
// switches can point out a new use that is not handled.
char const* Extensions(CertificateUse use)
{
    switch (use)
    {
    case CertificateUse::Authority:
        return "ca_ext";
    case CertificateUse::Server:
        return "server_ext";
    case CertificateUse::SignerAndServer:
        return "signer_server_ext";
    case CertificateUse::SigningAuthority:
        return "signing_ca_ext";
    case CertificateUse::EnciphermentSigner:
        return "encipherment_signer_ext";
    case CertificateUse::Signer:
        break;
    }
    return "signer_ext";
}

} // namespace

// Give an absolute folder: key and certificate paths are built from it, while openssl runs inside
// it. A second object on the same folder starts the database and the serials afresh.
TestPki::TestPki(QString const& folder) : folder_(folder)
{
    QDir().mkpath(folder_);
    QFile config(folder_ + "/openssl.cnf");
    config.open(QIODevice::WriteOnly);
    config.write(Config);
    // openssl ca needs its database file to exist, even empty.
    QFile(folder_ + "/index.txt").open(QIODevice::WriteOnly);
    QFile serial(folder_ + "/serial");
    serial.open(QIODevice::WriteOnly);
    // Serials are hexadecimal, so the first issued certificate has number 0x1000 and each later
    // one the next.
    serial.write("1000\n");
}

QByteArray TestPki::RunOpenSsl(QStringList const& arguments, QByteArray const& input) const
{
    QProcess process;
    process.setWorkingDirectory(folder_);
    process.start("openssl", arguments);
    process.write(input);
    // Ends the input, so a command that reads it to the end does not wait for more.
    process.closeWriteChannel();
    bool const finished = process.waitForFinished(30000);
    EXPECT_TRUE(finished && process.exitCode() == 0)
        << "openssl " << arguments.join(' ').toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

void TestPki::CreateKey(QString const& name) const
{
    RunOpenSsl({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", KeyPath(name)});
}

QSslCertificate TestPki::CreateRoot(QString const& name)
{
    CreateKey(name);
    RunOpenSsl({"req", "-config", "openssl.cnf", "-x509", "-new", "-key", KeyPath(name), "-subj", "/CN=" + name,
                "-days", "3650", "-extensions", "ca_ext", "-out", CertificatePath(name)});
    return Certificate(name);
}

// The default days give a certificate valid from yesterday for a year ahead; -10 and -1 give one
// that has already expired.
QSslCertificate TestPki::CreateIssued(QString const& name, QString const& issuer, CertificateUse use, int daysFrom,
                                      int daysTo)
{
    CreateKey(name);
    QString const request = folder_ + "/" + name + ".csr";
    RunOpenSsl({"req", "-config", "openssl.cnf", "-new", "-key", KeyPath(name), "-subj", "/CN=" + name, "-out",
                request});
    // -batch answers the questions that would otherwise wait for a person, and -notext keeps the
    // output file to the PEM block.
    RunOpenSsl({"ca", "-batch", "-config", "openssl.cnf", "-notext", "-cert", CertificatePath(issuer), "-keyfile",
                KeyPath(issuer), "-in", request, "-out", CertificatePath(name), "-startdate", OpenSslDate(daysFrom),
                "-enddate", OpenSslDate(daysTo), "-extensions", Extensions(use)});
    return Certificate(name);
}

QSslCertificate TestPki::Certificate(QString const& name) const
{
    QFile file(CertificatePath(name));
    file.open(QIODevice::ReadOnly);
    // A file that is missing or holds no PEM certificate gives a null certificate, not an error.
    return QSslCertificate(file.readAll(), QSsl::Pem);
}

QByteArray TestPki::SignFile(QString const& name, QString const& path) const
{
    // With no -out the raw signature bytes come back on standard output.
    return RunOpenSsl({"dgst", "-sha1", "-sign", KeyPath(name), path});
}

// Unlike RunOpenSsl it reports failure only by its result, so a test can expect a refusal. A
// relative directory is taken from the test's own working directory.
bool TestPki::SignDirectory(QString const& name, QString const& directory) const
{
    QProcess signer;
    signer.start(GetBuildBinaryDirectory() + "/ManifestSigner", {KeyPath(name), CertificatePath(name), directory});
    return signer.waitForFinished(30000) && signer.exitStatus() == QProcess::NormalExit && signer.exitCode() == 0;
}

} // namespace Testing
} // namespace Zorv
