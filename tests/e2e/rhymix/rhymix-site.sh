#!/usr/bin/env bash
# A real Rhymix board on 127.0.0.1 for the end-to-end tests of the XE flow, built from
# nothing: the source tarball from ../shared/sites beside the clone, a private MariaDB
# (own data folder and socket, TCP on loopback only) and PHP's built-in web server.
#
#   rhymix-site.sh start STATE_DIR   unpack, start, install, provision; writes STATE_DIR/site.env
#   rhymix-site.sh stop STATE_DIR    stop the web server and the database, remove STATE_DIR
#   rhymix-site.sh forbid STATE_DIR WORD   add WORD to the spam filter's forbidden words
#   rhymix-site.sh sql STATE_DIR QUERY     run QUERY on the site's database, tab-separated rows
#   rhymix-site.sh check             exit 0 when PHP and MariaDB are installed
#
# site.env (mode 600) tells the tests the addresses and the per-run member password:
# RX_URL RX_LOGIN_URL RX_BOARD_URL RX_CLOSED_BOARD_URL RX_MEMBER_ID RX_MEMBER_PW RX_PREFIX.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../../.." && pwd)"
tarball="${RHYMIX_TARBALL:-$repo/../shared/sites/rhymix-2.1.35.tar.zst}"

need_tools() {
  local mods
  command -v php >/dev/null && command -v mariadbd >/dev/null && command -v mariadb-install-db >/dev/null \
    && command -v mariadb >/dev/null && command -v curl >/dev/null && command -v zstd >/dev/null \
    && mods=$(php -m 2>/dev/null) && grep -qix 'pdo_mysql' <<<"$mods" && grep -qix 'mbstring' <<<"$mods"
}

free_port() {
  local p
  for _ in $(seq 1 200); do
    p=$(( 20000 + RANDOM % 40000 ))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
      echo "$p"; return 0
    fi
  done
  echo "no free port" >&2; return 1
}

rand_text() { head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20; }

sql() { # state query
  mariadb --no-defaults --socket="$1/db.sock" -uroot --default-character-set=utf8mb4 --batch \
    --skip-column-names rhymix -e "$2"
}

start() {
  local st="$1"
  need_tools || { echo "PHP 8.2 (pdo_mysql, mbstring) and MariaDB are not installed" >&2; exit 3; }
  [ -f "$tarball" ] || { echo "missing $tarball" >&2; exit 3; }
  # A test that died left its site running: end it before starting afresh.
  [ -d "$st" ] && stop_only "$st"
  rm -rf "$st"; mkdir -p "$st"; chmod 700 "$st"
  local www="$st/www"
  mkdir -p "$www"
  tar --zstd -xf "$tarball" -C "$www" --strip-components=1
  # The stock layout imports web fonts from outside; nothing may leave 127.0.0.1.
  printf '/* web fonts off: loopback only */\n' > "$www/layouts/xedition/css/webfont.css"

  local db_port web_port root_opt=()
  db_port=$(free_port); web_port=$(free_port)
  [ "$(id -u)" -eq 0 ] && root_opt=(--user=root)
  local dbopts=(--no-defaults --datadir="$st/db" --socket="$st/db.sock" --port="$db_port"
                --bind-address=127.0.0.1 --skip-name-resolve --skip-log-bin
                --innodb-buffer-pool-size=32M --innodb-log-file-size=8M
                --innodb-flush-log-at-trx-commit=0 --innodb-use-native-aio=0 --pid-file="$st/db.pid" "${root_opt[@]}")
  mariadb-install-db --no-defaults --datadir="$st/db" --auth-root-authentication-method=normal \
    --skip-test-db --innodb-use-native-aio=0 "${root_opt[@]}" >"$st/db-install.log" 2>&1
  setsid mariadbd "${dbopts[@]}" >"$st/db.log" 2>&1 &
  echo $! > "$st/db.pgid"
  # A fresh machine under load can take many seconds to start either server. Native AIO
  # (io_uring, libaio) is off: a sandbox may refuse those calls part-way through a run.
  local up=0
  for _ in $(seq 1 600); do
    mariadb-admin --no-defaults --socket="$st/db.sock" -uroot ping >/dev/null 2>&1 && { up=1; break; }
    sleep 0.1
  done
  [ "$up" = 1 ] || fail "$st" "MariaDB did not start"
  local db_pw; db_pw=$(rand_text)
  mariadb --no-defaults --socket="$st/db.sock" -uroot -e "
    CREATE DATABASE rhymix CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
    CREATE USER 'rhymix'@'127.0.0.1' IDENTIFIED BY '$db_pw';
    GRANT ALL ON rhymix.* TO 'rhymix'@'127.0.0.1';"

  local admin_pw member_pw
  admin_pw="Ad9$(rand_text)"; member_pw="Mb7$(rand_text)"
  umask 077
  cat > "$www/config/install.config.php" <<PHP
<?php
\$install_config = array(
  'db_type' => 'mysql', 'db_hostname' => '127.0.0.1', 'db_port' => '$db_port',
  'db_userid' => 'rhymix', 'db_password' => '$db_pw', 'db_database' => 'rhymix',
  'db_table_prefix' => 'rx', 'db_charset' => 'utf8mb4', 'use_rewrite' => 'N',
  'use_ssl' => 'none', 'time_zone' => '+0900', 'email_address' => 'admin@example.com',
  'password' => '$admin_pw', 'password2' => '$admin_pw', 'nick_name' => 'admin',
  'user_id' => 'admin', 'lang_type' => 'ko',
);
PHP
  umask 022
  # Several workers: Chromium asks for a page's scripts and styles at once.
  # Own process groups (setsid), so that stop ends the server's workers with it.
  setsid env -C "$www" PHP_CLI_SERVER_WORKERS=4 php -S "127.0.0.1:$web_port" -t "$www" >"$st/web.log" 2>&1 &
  echo $! > "$st/web.pgid"
  up=0
  for _ in $(seq 1 600); do
    (exec 3<>"/dev/tcp/127.0.0.1/$web_port") 2>/dev/null && { up=1; break; }
    sleep 0.1
  done
  [ "$up" = 1 ] || fail "$st" "PHP's web server did not start"
  local url="http://127.0.0.1:$web_port" code=""
  # The first request installs the site; ask again once if the answer never came.
  for _ in 1 2; do
    code=$(curl -s -o "$st/install.html" -w '%{http_code}' --retry 5 --retry-connrefused \
           --retry-delay 1 --max-time 180 "$url/" || true)
    [ -f "$www/files/config/config.php" ] && break
    sleep 2
  done
  rm -f "$www/config/install.config.php"
  [ -f "$www/files/config/config.php" ] || fail "$st" "Rhymix did not install (HTTP ${code:-none})"

  (cd "$www" && php "$here/provision.php" setup tester "$member_pw") >"$st/provision.log" 2>&1 \
    || { cat "$st/provision.log" >&2; stop_only "$st"; exit 4; }

  cat > "$st/site.env" <<ENV
RX_URL=$url/
RX_LOGIN_URL=$url/index.php?act=dispMemberLoginForm
RX_BOARD_URL=$url/index.php?mid=freeboard
RX_CLOSED_BOARD_URL=$url/index.php?mid=staffboard
RX_MEMBER_ID=tester
RX_MEMBER_PW=$member_pw
RX_PREFIX=rx_
ENV
  chmod 600 "$st/site.env"
}

# Says why the site could not start, with what the servers printed, then stops them.
fail() {
  local st="$1" f
  echo "$2" >&2
  for f in web.log db.log install.html; do
    [ -s "$st/$f" ] || continue
    echo "--- $f (end) ---" >&2
    tail -c 3000 "$st/$f" | sed -e 's/<[^>]*>//g' -e '/^[[:space:]]*$/d' | tail -n 30 >&2
  done
  stop_only "$st"
  exit 4
}

stop_only() {
  local st="$1" f
  for f in web.pgid db.pgid; do
    [ -f "$st/$f" ] && kill -- "-$(cat "$st/$f")" 2>/dev/null || true
  done
  for _ in $(seq 1 50); do
    [ -f "$st/db.pgid" ] && kill -0 "$(cat "$st/db.pgid")" 2>/dev/null || break
    sleep 0.1
  done
}

cmd="${1:-}"
case "$cmd" in
  check) need_tools ;;
  start) start "$2" ;;
  stop) stop_only "$2"; rm -rf "$2" ;;
  forbid) (cd "$2/www" && php "$here/provision.php" forbid "$3") ;;
  sql) sql "$2" "$3" ;;
  *) echo "usage: $0 check|start DIR|stop DIR|forbid DIR WORD|sql DIR QUERY" >&2; exit 2 ;;
esac
