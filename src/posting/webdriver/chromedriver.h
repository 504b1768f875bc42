#pragma once
// chromedriver as a child process on a free loopback port.

#include <QString>

#include <memory>

class QProcess;

namespace brevanta {

class ChromeDriverProcess final {
public:
    ChromeDriverProcess();
    ~ChromeDriverProcess(); // stops the process
    ChromeDriverProcess(const ChromeDriverProcess &) = delete;
    ChromeDriverProcess &operator=(const ChromeDriverProcess &) = delete;

    // Starts the executable and waits until it answers /status. Throws WebDriverError
    // ("driver start") when it cannot be started or does not get ready in time.
    void start(const QString &executable, double ready_timeout_s = 20.0);
    void stop() noexcept;
    bool running() const;
    // Process id of the running chromedriver (the root of the browser's process tree); 0 when none.
    qint64 pid() const;
    QString base_url() const { return base_url_; }
    int port() const { return port_; }

private:
    std::unique_ptr<QProcess> proc_;
    QString base_url_;
    int port_ = 0;
    qint64 pid_ = 0; // kept after the process ends, to take it off the list of running drivers
};

// A TCP port on 127.0.0.1 that nobody listens on right now (0 when none could be found).
int free_loopback_port();

// Ends every chromedriver this program started that still runs, together with the browser
// processes under it. For the way out when a browser step never returned: the thread that
// owns the driver cannot stop it, and a browser left behind would keep its profile locked
// for the next start. Safe from any thread. On Linux it walks /proc, on Windows it ends the
// driver's job object (every process the driver started); elsewhere it only ends the
// drivers. Returns how many processes were signalled.
int end_running_drivers() noexcept;

} // namespace brevanta
