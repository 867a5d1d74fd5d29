#!/usr/bin/env bash
# Renders the exhibits of exam 1 with ImageMagick. Run it from anywhere:
#   bash questions/exhibits/exam1/render.sh
# The PNG files are written next to this script.
set -euo pipefail

DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
MONO=Liberation-Mono
SANS=Liberation-Sans
BOLD=Liberation-Sans-Bold

# Writes the finished image as a small 8-bit palette PNG without metadata.
save() { # save OUTPUT-NAME, reads convert arguments from the caller
    local out="$DIR/$1"
    shift
    convert "$@" -strip +dither -colors 16 -define png:exclude-chunks=date,time "PNG8:$out"
}

# A text listing (configuration file, shell session, log) with a title bar.
#   [GAP=pixels] listing NAME WIDTH HEIGHT POINTSIZE TITLE TEXT
# GAP is the extra space between lines (default 2).
listing() {
    local name=$1 w=$2 h=$3 pt=$4 title=$5 text=$6 gap=${GAP:-2}
    save "$name" -size "${w}x${h}" xc:white \
        -fill '#dde3ea' -stroke '#8a96a3' -draw "rectangle 0,0 $((w - 1)),27" \
        -fill none -draw "rectangle 0,0 $((w - 1)),$((h - 1))" -stroke none \
        -font "$BOLD" -pointsize 14 -fill '#1a1a1a' -annotate +10+19 "$title" \
        -font "$MONO" -pointsize "$pt" -interline-spacing "$gap" -fill black \
        -annotate +12+$((pt + 38)) "$text"
}

# ---------------------------------------------------------------- q04: topology
# Host B's default gateway is not on its own subnet.
topology() {
    local box='#eef3f8' edge='#3c4a57'
    save q04-topology.png -size 700x470 xc:white \
        -stroke "$edge" -strokewidth 2 \
        -draw "line 350,58 350,88" \
        -draw "line 350,132 350,160" \
        -draw "line 350,210 350,268" \
        -draw "line 350,300 165,352" \
        -draw "line 350,300 535,352" \
        -strokewidth 1 \
        -fill "$box" -draw "roundrectangle 235,14 465,58 6,6" \
        -fill '#f4f4f4' -draw "ellipse 350,110 90,22 0,360" \
        -fill "$box" -draw "roundrectangle 290,160 410,210 6,6" \
        -fill "$box" -draw "rectangle 300,268 400,300" \
        -fill "$box" -draw "roundrectangle 30,352 300,456 6,6" \
        -fill "$box" -draw "roundrectangle 400,352 670,456 6,6" \
        -stroke none -fill black \
        -font "$BOLD" -pointsize 15 \
        -annotate +282+33 'Remote server' \
        -annotate +327+191 'Router' \
        -annotate +323+290 'Switch' \
        -annotate +46+375 'Host A' \
        -annotate +416+375 'Host B' \
        -font "$SANS" -pointsize 14 \
        -annotate +300+51 '198.51.100.10' \
        -annotate +319+115 'Internet' \
        -font "$MONO" -pointsize 14 \
        -annotate +362+148 'eth1 203.0.113.2/30' \
        -annotate +362+232 'eth0 192.168.5.1/24' \
        -annotate +46+400 'IP       192.168.5.20' \
        -annotate +46+421 'Mask     255.255.255.0' \
        -annotate +46+442 'Gateway  192.168.5.1' \
        -annotate +416+400 'IP       192.168.5.40' \
        -annotate +416+421 'Mask     255.255.255.0' \
        -annotate +416+442 'Gateway  192.168.6.1'
}
topology

# ---------------------------------------------------------------- q10: zone file
listing q10-zone-file.png 640 430 15 'Zone file for example.org' \
'$ORIGIN example.org.
$TTL 86400
@      IN  SOA    ns1.example.org. hostmaster.example.org. (
                  2024061501  ; serial
                  10800       ; refresh
                  1800        ; retry
                  604800      ; expire
                  600 )       ; negative caching TTL
@      IN  NS     ns1.example.org.
@      IN  NS     ns2.example.org.
@      IN  MX     10 mail1.example.org.
@      IN  MX     20 mail2.example.org.
ns1    IN  A      192.0.2.10
ns2    IN  A      192.0.2.11
mail1  IN  A      192.0.2.25
mail2  IN  A      198.51.100.25
www    IN  CNAME  web1.example.org.
web1   IN  A      192.0.2.80
web1   IN  AAAA   2001:db8::80'

# ---------------------------------------------------------------- q21: virtual hosts
GAP=0 listing q21-virtual-hosts.png 560 480 14 'Web server site configuration' \
'server {
    listen       80;
    server_name  example.org www.example.org;
    root         /srv/www/main;
}

server {
    listen       80;
    server_name  shop.example.org;
    root         /srv/www/shop;
}

server {
    listen       443 ssl;
    server_name  shop.example.org;
    ssl_certificate      /etc/webserver/tls/shop.crt;
    ssl_certificate_key  /etc/webserver/tls/shop.key;
    root         /srv/www/shop-secure;
}

server {
    listen       8080;
    server_name  _;
    root         /srv/www/fallback;
}'

# ---------------------------------------------------------------- q33: permissions
listing q33-permissions.png 640 330 15 'Terminal' \
'$ id dana
uid=1003(dana) gid=1003(dana) groups=1003(dana),2001(finance)

$ ls -ld /srv /srv/reports
drwxr-xr-x  5 root  root     4096 Mar  4 09:02 /srv
drwxr-x---  2 root  finance  4096 Mar  4 09:12 /srv/reports

$ ls -l /srv/reports
total 24
-rw-r-----  1 root  finance  8812 Mar  4 09:10 q1.csv
-rw-------  1 erik  finance  5120 Mar  4 09:11 q2.csv
-rw-rw-r--  1 root  staff    2048 Mar  4 09:12 notes.txt'

# ---------------------------------------------------------------- q45: auth log
# The one large exhibit (900 x 620, larger than the viewer's 729 x 505 area). The
# viewer clips at 729 x 505, so every log line sits inside that top-left area; only
# the footer and empty margin lie beyond it. Date and host name are left out of the
# lines (they are given in the title) so that the longest line fits the width.
authlog() {
    local w=900 h=620
    save q45-auth-log.png -size "${w}x${h}" xc:white \
        -fill '#dde3ea' -stroke '#8a96a3' -draw "rectangle 0,0 $((w - 1)),27" \
        -fill none -draw "rectangle 0,0 $((w - 1)),$((h - 1))" -stroke none \
        -font "$BOLD" -pointsize 14 -fill '#1a1a1a' \
        -annotate +10+19 'web01: /var/log/auth.log, 14 May (excerpt; date and host name not shown)' \
        -font "$MONO" -pointsize 12 -interline-spacing 5 -fill black \
        -annotate +12+50 \
'02:09:12 sshd[2174]: Accepted publickey for ops from 192.0.2.15 port 40022 ssh2
02:09:12 sshd[2174]: pam_unix(sshd:session): session opened for user ops by (uid=0)
02:10:30 CRON[2190]: pam_unix(cron:session): session opened for user root by (uid=0)
02:10:58 sshd[2203]: Invalid user admin from 203.0.113.77 port 50412
02:11:01 sshd[2203]: Failed password for invalid user admin from 203.0.113.77 port 50412 ssh2
02:11:05 sshd[2203]: Failed password for invalid user admin from 203.0.113.77 port 50412 ssh2
02:11:19 sshd[2209]: Invalid user guest from 203.0.113.77 port 50436
02:11:22 sshd[2209]: Failed password for invalid user guest from 203.0.113.77 port 50436 ssh2
02:11:40 sshd[2215]: Invalid user test from 203.0.113.77 port 50458
02:11:43 sshd[2215]: Failed password for invalid user test from 203.0.113.77 port 50458 ssh2
02:11:58 sshd[2221]: Failed password for root from 203.0.113.77 port 50481 ssh2
02:12:02 sshd[2221]: Failed password for root from 203.0.113.77 port 50481 ssh2
02:12:06 sshd[2221]: Failed password for root from 203.0.113.77 port 50481 ssh2
02:12:30 sshd[2228]: Invalid user support from 203.0.113.77 port 50497
02:12:33 sshd[2228]: Failed password for invalid user support from 203.0.113.77 port 50497 ssh2
02:12:41 sshd[2236]: Failed password for deploy from 203.0.113.77 port 50507 ssh2
02:12:45 sshd[2236]: Failed password for deploy from 203.0.113.77 port 50507 ssh2
02:12:49 sshd[2236]: Failed password for deploy from 203.0.113.77 port 50507 ssh2
02:13:02 sshd[2241]: Failed password for deploy from 203.0.113.77 port 50533 ssh2
02:13:06 sshd[2241]: Failed password for deploy from 203.0.113.77 port 50533 ssh2
02:13:10 sshd[2241]: Accepted password for deploy from 203.0.113.77 port 50533 ssh2
02:13:10 sshd[2241]: pam_unix(sshd:session): session opened for user deploy by (uid=0)
02:14:01 CRON[2190]: pam_unix(cron:session): session closed for user root' \
        -font "$SANS" -pointsize 12 -fill '#6b7580' \
        -annotate +12+$((h - 12)) 'captured 2026-05-14 02:20 UTC - page 1 of 1'
}
authlog

# ---------------------------------------------------------------- q55: crontab
listing q55-crontab.png 600 230 15 'Terminal' \
'$ crontab -l
MAILTO=ops@example.org
30    2     *  *  0     /usr/local/bin/full-backup.sh
30    2     *  *  1-6   /usr/local/bin/incr-backup.sh
*/15  *     *  *  *     /usr/local/bin/check-disk.sh
0     */6   *  *  *     /usr/local/bin/rotate-cache.sh
15    3     1  *  *     /usr/local/bin/monthly-report.sh
0     8-17  *  *  1-5   /usr/local/bin/poll-queue.sh'
