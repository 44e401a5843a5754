#pragma once
// Outcome of a domain operation: success, or a German error text for the user. Both are
// [[nodiscard]]: every caller checks the outcome or discards it explicitly with a reason.
#include <QString>
#include <optional>
#include <utility>

namespace kb {

class [[nodiscard]] Status {
public:
    Status() = default;
    static Status success() { return {}; }
    // `cause` is the technical cause (a driver's text, a file error, an exit code): it goes to the
    // log for whoever reads a report, the German text to the user.
    static Status failure(QString text, QString cause = {}) {
        Status s;
        s.m_error = std::move(text);
        s.m_cause = std::move(cause);
        s.m_failed = true;
        return s;
    }
    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }
    const QString &cause() const { return m_cause; }

private:
    QString m_error;
    QString m_cause;
    bool m_failed = false;
};

// The failure a Result built from a success Status becomes: such a Result would hold neither a
// value nor an error. Logged as a program fault.
Status resultWithoutValue();

template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Status failure) : m_status(failure.ok() ? resultWithoutValue() : std::move(failure)) {}
    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const T *operator->() const { return &*m_value; }
    const T &operator*() const { return *m_value; }
    const QString &error() const { return m_status.error(); }
    Status status() const { return ok() ? Status::success() : m_status; }

private:
    std::optional<T> m_value;
    Status m_status;
};

} // namespace kb
