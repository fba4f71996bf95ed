// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/serverdb.h"

#include "common/joined.h"
#include "store/storefailures.h"

#include <cstdlib>
#include <cstring>
#include <endian.h>
#include <future>
#include <libpq-fe.h>
#include <poll.h>
#include <thread>
#include <utility>
#include <vector>

namespace tucngu::store_detail {

namespace {

using Clock = std::chrono::steady_clock;

constexpr Oid byteaOid = 17;
constexpr Oid int8Oid = 20;

std::string message(const char* text)
{
    std::string out = text ? text : "";
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    for (char& c : out)
        if (c == '\n' || c == '\t')
            c = ' ';
    return out;
}

// Waits for the socket until the deadline; false when the time ran out.
bool waitFor(int socket, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{socket, events, 0};
        const int n = ::poll(&fd, 1, static_cast<int>(left.count()));
        if (n > 0)
            return true;
        if (n == 0)
            return false;
        if (errno != EINTR)
            return true;  // libpq's next call reports what is wrong
    }
}

// A server that answered, even to refuse, was reached; one starting up or shutting down was not.
bool unreachable(const std::string& error)
{
    return error.find("FATAL:") == std::string::npos ||
           error.find("the database system is") != std::string::npos;
}

}  // namespace

Result::~Result()
{
    PQclear(result_);
}

Result& Result::operator=(Result&& other) noexcept
{
    if (this != &other) {
        PQclear(result_);
        result_ = other.result_;
        other.result_ = nullptr;
    }
    return *this;
}

int Result::rows() const
{
    return result_ ? PQntuples(result_) : 0;
}

std::string_view Result::bytes(int row, int column) const
{
    return {PQgetvalue(result_, row, column), static_cast<std::size_t>(PQgetlength(result_, row, column))};
}

std::int64_t Result::bigint(int row, int column) const
{
    std::uint64_t big = 0;
    std::memcpy(&big, PQgetvalue(result_, row, column), sizeof big);
    return static_cast<std::int64_t>(be64toh(big));
}

std::string describeConnection(const std::string& conninfo)
{
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    if (!options) {
        PQfreemem(error);
        return "PostgreSQL server (a connection string libpq cannot read)";
    }
    std::string out;
    for (const char* keyword : {"service", "host", "hostaddr", "port", "dbname", "user"})
        for (PQconninfoOption* option = options; option->keyword; ++option)
            if (option->val && *option->val && std::string_view(option->keyword) == keyword)
                out += (out.empty() ? "" : " ") + std::string(keyword) + "=" + option->val;
    PQconninfoFree(options);
    return "PostgreSQL server " + (out.empty() ? std::string("(libpq's defaults)") : out);
}

Server::Server(std::string conninfo) : conninfo_(std::move(conninfo)), name_(describeConnection(conninfo_))
{
    connect();
}

Server::~Server()
{
    PQfinish(conn_);
}

void Server::drop()
{
    PQfinish(conn_);
    conn_ = nullptr;
    durable_ = false;
}

void Server::connect()
{
    drop();
    // The program's own timeout comes last, so a setting cannot make a connection wait forever; a
    // shorter one of the setting's stays.
    int seconds = connectTimeoutSeconds;
    if (PQconninfoOption* options = PQconninfoParse(conninfo_.c_str(), nullptr)) {
        for (PQconninfoOption* option = options; option->keyword; ++option)
            if (option->val && std::string_view(option->keyword) == "connect_timeout")
                if (const int asked = std::atoi(option->val); asked > 0 && asked < seconds)
                    seconds = asked;
        PQconninfoFree(options);
    }
    const std::string timeout = std::to_string(seconds);
    const char* keywords[] = {"dbname", "fallback_application_name", "connect_timeout", nullptr};
    const char* values[] = {conninfo_.c_str(), "tucngu", timeout.c_str(), nullptr};
    conn_ = PQconnectdbParams(keywords, values, 1);
    if (!conn_)
        throw Failure("Cannot connect to the " + name_ + ": out of memory");
    if (PQstatus(conn_) != CONNECTION_OK) {
        const std::string error = message(PQerrorMessage(conn_));
        drop();
        if (unreachable(error))
            throw ServerUnreachable(Problem::serverUnreachable,
                                    "Cannot reach the " + name_ + " (" + error + ")", {.file = name_});
        throw Failure(Problem::serverRefused, "The " + name_ + " refused the connection (" + error + ")",
                      {.file = name_});
    }
    PQsetnonblocking(conn_, 1);
}

void Server::ensureLive()
{
    // A server that ended the connection has left its last words and then an end of file to read;
    // reading on while there is something to read finds the end.
    for (int reads = 0; conn_ && PQstatus(conn_) == CONNECTION_OK; ++reads) {
        pollfd fd{PQsocket(conn_), POLLIN, 0};
        if (::poll(&fd, 1, 0) <= 0 || reads == 8)
            return;
        if (!PQconsumeInput(conn_))
            break;
        while (PGnotify* notify = PQnotifies(conn_))
            PQfreemem(notify);
    }
    if (inTransaction_) {
        inTransaction_ = false;
        drop();
        throw WriteNotStored(
            "The connection to the " + name_ +
                " was lost during a transaction, which the server undoes: nothing was stored",
            name_);
    }
    connect();
}

void Server::begin(const std::string& what)
{
    run("BEGIN", {}, Kind::write, what);
    inTransaction_ = true;
}

void Server::commit(const std::string& what)
{
    run("COMMIT", {}, Kind::write, what);
    inTransaction_ = false;
}

void Server::rollback() noexcept
{
    if (!inTransaction_)
        return;
    inTransaction_ = false;
    try {
        send("ROLLBACK", {}, false, Kind::write, "Rolling back");
    } catch (const Failure&) {
        drop();  // the server undoes it when the connection goes
    }
}

int Server::backendPid() const
{
    return conn_ ? PQbackendPID(conn_) : 0;
}

Result Server::run(const std::string& sql, const std::vector<Param>& params, Kind kind,
                   const std::string& what)
{
    if (kind == Kind::write && !durable_) {
        // A commit is on disk when it returns, whatever the server's or the user's defaults say.
        send("SET synchronous_commit = on", {}, false, Kind::read, what);
        durable_ = true;
    }
    return send(sql, params, false, kind, what);
}

void Server::script(const std::string& sql, const std::string& what)
{
    send(sql, {}, true, Kind::write, what);
}

Result Server::send(const std::string& sql, const std::vector<Param>& params, bool simple, Kind kind,
                    const std::string& what)
{
    for (int attempt = 0;; ++attempt) {
        ensureLive();
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
        std::vector<Oid> types;
        std::vector<std::uint64_t> numbers;
        numbers.reserve(params.size());
        for (const Param& param : params) {
            if (param.type == Param::bigint) {
                numbers.push_back(htobe64(static_cast<std::uint64_t>(param.number)));
                values.push_back(reinterpret_cast<const char*>(&numbers.back()));
                lengths.push_back(8);
                types.push_back(int8Oid);
            } else {
                values.push_back(param.value.data() ? param.value.data() : "");
                lengths.push_back(static_cast<int>(param.value.size()));
                types.push_back(byteaOid);
            }
            formats.push_back(1);
        }
        const auto deadline = Clock::now() + deadline_;
        const bool sent =
            simple ? PQsendQuery(conn_, sql.c_str())
                   : PQsendQueryParams(conn_, sql.c_str(), static_cast<int>(params.size()), types.data(),
                                       values.data(), lengths.data(), formats.data(), 1);
        bool timedOut = false;
        int flushed = sent ? PQflush(conn_) : -1;
        while (flushed == 1) {
            if (!waitFor(PQsocket(conn_), POLLIN | POLLOUT, deadline)) {
                timedOut = true;
                break;
            }
            if (!PQconsumeInput(conn_))
                break;
            flushed = PQflush(conn_);
        }
        Result first, last;
        bool haveError = false, lost = !sent || flushed < 0;
        if (!sent && PQstatus(conn_) == CONNECTION_OK)
            throw Failure(what + " (" + message(PQerrorMessage(conn_)) + ")");
        while (flushed == 0 && !timedOut && !lost) {
            if (PQisBusy(conn_)) {
                if (!waitFor(PQsocket(conn_), POLLIN, deadline))
                    timedOut = true;
                else if (!PQconsumeInput(conn_))
                    lost = true;
                continue;
            }
            PGresult* result = PQgetResult(conn_);
            if (!result)
                break;
            const ExecStatusType status = PQresultStatus(result);
            if (!haveError && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
                first = Result(result);
                haveError = true;
            } else {
                last = Result(result);
            }
            lost = PQstatus(conn_) != CONNECTION_OK;
        }
        if (timedOut) {
            // Ask the server to stop the statement; a server that does not even take the request in
            // time loses the connection, which ends the statement as well.
            PGcancel* cancel = PQgetCancel(conn_);
            auto done = std::async(std::launch::async, [cancel] {
                char ignored[256];
                PQcancel(cancel, ignored, sizeof ignored);
                PQfreeCancel(cancel);
            });
            if (done.wait_for(std::chrono::seconds(2)) != std::future_status::ready)
                std::thread([done = std::move(done)]() mutable { done.wait(); }).detach();
            drop();
            inTransaction_ = false;
            const std::string text = joined(
                {what, ": the server did not answer within ", std::to_string(deadline_.count()), " ms"});
            if (kind == Kind::write)
                throw WriteNotStored(joined({text, "; the write was cancelled and not stored"}), name_);
            throw ServerUnreachable(Problem::serverUnreachable, text, {.file = name_});
        }
        if (lost || PQstatus(conn_) != CONNECTION_OK) {
            const std::string error = message(conn_ ? PQerrorMessage(conn_) : "");
            const bool wasInTransaction = std::exchange(inTransaction_, false);
            drop();
            if (kind == Kind::write || wasInTransaction)
                throw WriteNotStored(
                    joined({what,
                            ": the connection to the server was lost during the write, which "
                            "the server undoes: not stored (",
                            error, ")"}),
                    name_);
            if (attempt == 0)
                continue;
            throw ServerUnreachable(Problem::serverUnreachable,
                                    joined({what, ": the connection to the server was lost (", error, ")"}),
                                    {.file = name_});
        }
        if (haveError) {
            const std::string sqlstate = message(PQresultErrorField(first.get(), PG_DIAG_SQLSTATE));
            const std::string error = message(PQresultErrorMessage(first.get()));
            const std::string text = joined({what, " (", error, ")"});
            // No right to write, or a server that only reads (a standby).
            if (kind == Kind::write && (sqlstate == "42501" || sqlstate == "25006"))
                throw ReadOnlyCollection(text, name_);
            throw ServerError(text, sqlstate);
        }
        return last;
    }
}

}  // namespace tucngu::store_detail
