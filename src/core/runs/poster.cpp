/*
 * Adapts XePoster to the runs' PosterPort. The factory's closure keeps its own copies of the
 * Chrome arguments and the driver path. Each call of that closure builds a new XePosterPort for
 * the given record, sets both values on it, and hands it over as a unique_ptr.
 */
#include "core/runs/poster.h"

#include "posting/webdriver/errors.h"
#include "posting/xe_poster.h"

namespace brevanta {

namespace {

class XePosterPort final : public PosterPort {
public:
    explicit XePosterPort(const Cfg &cfg) : poster_(cfg) {}
    XePoster &poster() { return poster_; }
    // Gives access to the wrapped poster's own record, so changes made through the port reach the
    // poster.
    Cfg &cfg() override { return poster_.cfg; }
    void open_naver_home() override { poster_.open_naver_home(); }
    void login_once() override { poster_.login_once(); }
    void go_board() override { poster_.go_board(); }
    void post_once(const QString &title, const QString &body, const QString &top_image_dir,
                   const QString &extra_image_dir, const QStringList &top_image_files,
                   const QStringList &extra_image_files, const std::optional<QString> &category) override
    {
        poster_.post_once(title, body, top_image_dir, extra_image_dir, top_image_files, extra_image_files, category);
    }
    // Marked noexcept: an exception escaping the XePoster call would end the program through
    // std::terminate.
    void dump_debug(const QString &prefix) noexcept override { poster_._dump_debug(prefix); }
    QString article_url() const override { return poster_.last_article_url; }
    void close() noexcept override { poster_.close(); }

private:
    XePoster poster_;
};

} // namespace

PosterFactory xe_poster_factory(const QStringList &extra_chrome_args, const QString &driver_path)
{
    return [extra_chrome_args, driver_path](const Cfg &cfg) -> std::unique_ptr<PosterPort> {
        auto p = std::make_unique<XePosterPort>(cfg);
        // Set after construction through poster(), which is why the object is made as XePosterPort
        // and not as PosterPort.
        p->poster().extra_chrome_args = extra_chrome_args;
        p->poster().driver_path = driver_path;
        return p;
    };
}

bool is_webdriver_error(const std::exception &e)
{
    // Matches WebDriverError and any type derived from it. Every other exception gives false.
    return dynamic_cast<const WebDriverError *>(&e) != nullptr;
}

} // namespace brevanta
