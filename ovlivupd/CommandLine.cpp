/*
 * Turns the program's arguments into stand-alone mode, a client command or an error text. Only the
 * program name means stand-alone. Any other call needs --client, --host and --version, while
 * --interactive and --page are optional and positional arguments are refused.
 */
#include "ovlivupd/CommandLine.h"

#include <QCommandLineParser>

namespace ovlivupd {

CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine result;
    // A size of 1 is only the program name, so the result has no client and no error.
    if (arguments.size() <= 1)
        return result;

    QCommandLineParser parser;
    const QCommandLineOption client(QStringLiteral("client"));
    const QCommandLineOption host(QStringLiteral("host"), {}, QStringLiteral("folder"));
    const QCommandLineOption version(QStringLiteral("version"), {}, QStringLiteral("x.y.z"));
    const QCommandLineOption interactive(QStringLiteral("interactive"));
    const QCommandLineOption page(QStringLiteral("page"), {}, QStringLiteral("url"));
    parser.addOptions({ client, host, version, interactive, page });
    // parse, unlike process, returns false on unknown or malformed options instead of ending the
    // program, so the text goes to the caller.
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.error = QStringLiteral("Unexpected argument: ") + parser.positionalArguments().constFirst();
        return result;
    }
    if (!parser.isSet(client) || !parser.isSet(host) || !parser.isSet(version)) {
        result.error = QStringLiteral("A client run needs --client, --host and --version.");
        return result;
    }
    ClientCommand command;
    command.host = parser.value(host);
    command.version = parser.value(version);
    command.interactive = parser.isSet(interactive);
    // An unset option's value is empty, so page is empty without --page.
    command.page = parser.value(page);
    result.client = command;
    return result;
}

} // namespace ovlivupd
