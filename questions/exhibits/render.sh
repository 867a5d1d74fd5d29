#!/usr/bin/env bash
# Renders the exhibit pictures of one exam with ImageMagick 6 ("convert"). Run from anywhere:
#   bash questions/exhibits/render.sh EXAM        (EXAM: 1, 2 or 3)
# The PNG files are written into questions/exhibits/examEXAM/. Each picture is drawn from the
# plain text below, so an author can edit the text and run the script again. Each exam has a
# look of its own: its listings and the encoding its pictures are saved in.
set -euo pipefail

usage() {
    echo "Usage: bash render.sh 1|2|3" >&2
    exit 2
}
[ $# -eq 1 ] || usage
case $1 in
1 | 2 | 3) exam=$1 ;;
*) usage ;;
esac
cd "$(dirname "${BASH_SOURCE[0]}")/exam$exam"

MONO=Liberation-Mono
SANS=Liberation-Sans
BOLD=Liberation-Sans-Bold

# save NAME ARGS...: draws the picture with convert ARGS, finishes it with the exam's
# options (finish) and writes it as NAME through the exam's coder (format, such as PNG8:).
finish=()
format=
save() {
    local out=$1
    shift
    convert "$@" "${finish[@]}" "$format$out"
}

# -annotate expands % and \ escapes: double them so text is drawn literally.
esc() {
    local s=${1//\\/\\\\}
    s=${s//%/%%}
    printf '%s' "$s"
}

# ============================================================================ exam 1
# A blue-grey title bar over each listing; small 8-bit palette PNGs without metadata.
exam1() {
finish=(-strip +dither -colors 16 -define png:exclude-chunks=date,time)
format=PNG8:

# A text listing (configuration file, shell session, log) with a title bar.
#   [GAP=pixels] exam1_listing NAME WIDTH HEIGHT POINTSIZE TITLE TEXT
# GAP is the extra space between lines (default 2).
exam1_listing() {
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
exam1_topology() {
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
exam1_topology

# ---------------------------------------------------------------- q10: zone file
exam1_listing q10-zone-file.png 640 430 15 'Zone file for example.org' \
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
GAP=0 exam1_listing q21-virtual-hosts.png 560 480 14 'Web server site configuration' \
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
exam1_listing q33-permissions.png 640 330 15 'Terminal' \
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
exam1_auth_log() {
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
exam1_auth_log

# ---------------------------------------------------------------- q55: crontab
exam1_listing q55-crontab.png 600 230 15 'Terminal' \
'$ crontab -l
MAILTO=ops@example.org
30    2     *  *  0     /usr/local/bin/full-backup.sh
30    2     *  *  1-6   /usr/local/bin/incr-backup.sh
*/15  *     *  *  *     /usr/local/bin/check-disk.sh
0     */6   *  *  *     /usr/local/bin/rotate-cache.sh
15    3     1  *  *     /usr/local/bin/monthly-report.sh
0     8-17  *  *  1-5   /usr/local/bin/poll-queue.sh'
}

# ============================================================================ exam 2
# A grey title bar over each listing; grey 8-bit palette PNGs.
exam2() {
finish=(-strip -colorspace Gray -depth 8)
format=PNG8:

# exam2_listing OUT WIDTH HEIGHT TITLE BODY
# A grey title bar, then a monospaced text body, framed by a thin border.
exam2_listing() {
  local out=$1 w=$2 h=$3 title=$4 body=$5
  save "$out" -size "${w}x${h}" xc:white \
    -fill '#e4e4e4' -draw "rectangle 0,0 $((w - 1)),33" \
    -fill black -font "$BOLD" -pointsize 16 -annotate +14+23 "$title" \
    -font "$MONO" -pointsize 15 -annotate +16+62 "$body" \
    -fill none -stroke '#909090' -draw "rectangle 0,0 $((w - 1)),$((h - 1))"
}

# ---------------------------------------------------------------- q01
exam2_listing q01-routing-table.png 640 230 "Router R1 - routing table" \
"\$ ip route show
default via 203.0.113.1 dev eth0 proto static metric 1
10.0.0.0/24 dev eth1 proto kernel scope link src 10.0.0.1
10.20.0.0/16 via 10.0.0.2 dev eth1 proto ospf metric 20
10.20.32.0/20 via 10.0.0.3 dev eth1 proto ospf metric 110
10.20.36.0/22 via 10.0.0.5 dev eth1 proto ospf metric 200
10.20.38.0/25 via 10.0.0.6 dev eth1 proto ospf metric 5
10.20.40.0/21 via 10.0.0.7 dev eth1 proto ospf metric 10
203.0.113.0/30 dev eth0 proto kernel scope link src 203.0.113.2"

# ---------------------------------------------------------------- q08
exam2_listing q08-soa-record.png 600 290 "Zone file for example.net (primary server ns1)" \
"\$TTL 3600
@    IN  SOA  ns1.example.net. hostmaster.example.net. (
              2024061502  ; serial
              7200        ; refresh
              900         ; retry
              1209600     ; expire
              300 )       ; minimum
     IN  NS   ns1.example.net.
     IN  NS   ns2.example.net.
ns1  IN  A    192.0.2.53
ns2  IN  A    198.51.100.53
www  IN  A    192.0.2.80"

# ---------------------------------------------------------------- q33
exam2_listing q33-access-list.png 700 250 "Access list SERVERS-IN (inbound, towards 10.1.20.0/24)" \
"seq  action  proto  source            destination     dst port
---  ------  -----  ----------------  --------------  --------
10   deny    tcp    198.51.100.7/32   any             443
20   permit  tcp    any               10.1.20.10/32   443
30   permit  tcp    198.51.100.0/24   10.1.20.0/24    22
40   deny    tcp    198.51.100.0/25   any             22
50   permit  udp    any               10.1.20.53/32   53

Rules are processed in sequence order.
Packets that match no rule are dropped."

# ---------------------------------------------------------------- q42
exam2_listing q42-logrotate.png 520 310 "/etc/logrotate.d/webapp" \
"/var/log/webapp/*.log {
    daily
    rotate 7
    missingok
    notifempty
    compress
    delaycompress
    create 0640 webapp adm
    sharedscripts
    postrotate
        systemctl kill -s HUP webapp.service
    endscript
}"

# ---------------------------------------------------------------- q11
# The one large exhibit (900 x 650, larger than the exhibit viewer's area). The
# viewer shows only the top-left 729 x 505 pixels, so everything the question needs
# (R1's interfaces, VLAN 30, the DHCP server and the note on the relay) is drawn
# there. Only the ISP router, the DNS server, the legend and the footer lie beyond. It
# keeps its colours, in a palette of 32.
convert -size 900x650 xc:white \
  -stroke black -strokewidth 2 \
  -draw "line 470,80 760,80" \
  -draw "line 350,110 150,250" \
  -draw "line 440,110 570,250" \
  -draw "line 110,295 110,360" \
  -draw "line 200,295 320,360" \
  -draw "line 560,295 570,350" \
  -draw "line 640,295 800,360" \
  -fill '#eef3fb' -draw "roundrectangle 760,45 890,115 8,8" \
  -fill '#fff2dc' -draw "roundrectangle 320,50 470,110 8,8" \
  -fill '#e9f5e9' -draw "roundrectangle 50,250 250,295 8,8" \
  -fill '#e9f5e9' -draw "roundrectangle 470,250 670,295 8,8" \
  -fill '#f4f4f4' -draw "roundrectangle 20,360 220,450 8,8" \
  -fill '#f4f4f4' -draw "roundrectangle 240,360 420,450 8,8" \
  -fill '#fde8e8' -draw "roundrectangle 460,350 700,465 8,8" \
  -fill '#f4f4f4' -draw "roundrectangle 745,360 890,435 8,8" \
  -stroke none -fill black \
  -font "$BOLD" -pointsize 16 -annotate +20+28 "Site network (R1 routes between all subnets)" \
  -annotate +772+70 "ISP router" \
  -annotate +383+87 "R1" \
  -annotate +65+279 "SW1 (layer 2)" \
  -annotate +485+279 "SW2 (layer 2)" \
  -annotate +32+385 "VLAN 30 - 40 PCs" \
  -annotate +252+385 "VLAN 40 - printers" \
  -annotate +472+375 "DHCP server" \
  -annotate +757+385 "DNS server" \
  -font "$SANS" -pointsize 14 \
  -annotate +772+92 "203.0.113.1/30" \
  -annotate +32+407 "DHCP clients" \
  -annotate +32+429 "network 10.30.0.0/24" \
  -annotate +252+407 "static addresses" \
  -annotate +252+429 "network 10.40.0.0/24" \
  -annotate +472+399 "10.99.0.10/24" \
  -annotate +472+421 "scope 10.30.0.0/24" \
  -annotate +472+443 "router option 10.30.0.1" \
  -annotate +757+407 "10.99.0.11/24" \
  -font "$MONO" -pointsize 14 \
  -annotate +490+72 "g0/2 203.0.113.2/30 (to ISP)" \
  -annotate +20+62 "g0/0 = 802.1Q trunk to SW1" \
  -annotate +37+82 "g0/0.30  VLAN 30  10.30.0.1/24" \
  -annotate +37+102 "g0/0.40  VLAN 40  10.40.0.1/24" \
  -annotate +525+160 "g0/1 10.99.0.1/24" \
  -annotate +525+180 "(server subnet)" \
  -annotate +20+490 "No DHCP relay is configured on R1." \
  -font "$SANS" -pointsize 12 -fill '#555555' \
  -annotate +20+600 "Legend: rounded boxes are devices or LAN segments; lines are Ethernet links; R1's interface settings are in monospaced text." \
  -annotate +20+632 "Site drawing, revision 4 - 2026-03-14 - page 1 of 1" \
  -strip -depth 8 -colors 32 PNG8:q11-dhcp-relay-topology.png
}

# ============================================================================ exam 3
# Light terminal windows, each line placed on its own; grey 8-bit PNGs without metadata.
exam3() {
finish=(-colorspace Gray -depth 8 -strip)
format=

# [FOOTER=text] exam3_terminal OUT WIDTH HEIGHT POINTSIZE LINE_HEIGHT TITLE  (lines on stdin)
# Draws a light terminal window: grey title bar, white body, monospaced text.
exam3_terminal() {
    local out=$1 w=$2 h=$3 pt=$4 lh=$5 title=$6
    local args=() y=$((34 + lh)) line
    while IFS= read -r line; do
        if [[ -n $line ]]; then
            # -annotate drops leading blanks: shift x by their width instead
            # (Liberation Mono advances 0.6 em per character).
            local body=${line#"${line%%[! ]*}"}
            local x=$(( 12 + (${#line} - ${#body}) * pt * 6 / 10 ))
            args+=(-annotate "+$x+$y" "$(esc "$body")")
        fi
        y=$((y + lh))
    done
    # FOOTER (optional): a grey line at the bottom edge of the window.
    if [[ -n ${FOOTER:-} ]]; then
        args+=(-font "$SANS" -pointsize 12 -fill '#666666'
               -annotate "+12+$((h - 12))" "$(esc "$FOOTER")")
    fi
    save "$out" -size "${w}x${h}" xc:white \
        -fill '#d9d9d9' -stroke '#9a9a9a' -draw "rectangle 0,0 $((w - 1)),26" \
        -fill none -draw "rectangle 0,0 $((w - 1)),$((h - 1))" -stroke none \
        -font "$SANS" -pointsize 14 -fill '#222222' -annotate +10+18 "$(esc "$title")" \
        -font "$MONO" -pointsize "$pt" -fill black "${args[@]}"
}

# ---------------------------------------------------------------------------
# q09: df output showing inode exhaustion (the one LARGE exhibit, 870 x 650).
# The viewer shows only the top-left 729 x 505 pixels, so every line of the session
# lies inside that area; only the footer and empty window space lie beyond it.
FOOTER='captured 2024-03-11 02:20 UTC - page 1 of 1' \
exam3_terminal q09-inodes-full.png 870 650 14 20 'root@files02: ~' <<'EOF'
root@files02:~# df -hT
Filesystem                   Type    Size  Used Avail Use% Mounted on
/dev/mapper/vg_sys-lv_root   ext4     30G   18G   11G  62% /
/dev/sda1                    ext4    974M  212M  695M  24% /boot
/dev/mapper/vg_data-lv_var   ext4     50G   18G   30G  38% /var
/dev/mapper/vg_data-lv_home  ext4    100G   41G   55G  43% /home
tmpfs                        tmpfs   3.9G     0  3.9G   0% /dev/shm

root@files02:~# df -iT
Filesystem                   Type     Inodes   IUsed    IFree IUse% Mounted on
/dev/mapper/vg_sys-lv_root   ext4    1966080  284712  1681368   15% /
/dev/sda1                    ext4      65536     354    65182    1% /boot
/dev/mapper/vg_data-lv_var   ext4    3276800 3276800        0  100% /var
/dev/mapper/vg_data-lv_home  ext4    6553600  190233  6363367    3% /home
tmpfs                        tmpfs   1007731       1  1007730    1% /dev/shm

root@files02:~# tail -2 /var/log/app/spooler.log
02:14:09 ERROR create /var/spool/app/q/3a/77d2b0.msg: No space left on device
02:14:10 ERROR create /var/spool/app/q/c4/0be918.msg: No space left on device
root@files02:~# find /var/spool/app -type f | wc -l
3251774
root@files02:~#
EOF

# ---------------------------------------------------------------------------
# q10: backup script whose pipeline hides the failure of the dump program.
exam3_terminal q10-backup-script.png 700 465 14 21 'admin@db01: ~' <<'EOF'
$ cat /usr/local/bin/nightly-dump.sh
#!/bin/bash
# nightly-dump.sh - dump the inventory database and compress it
OUT=/backup/inv-$(date +%F).sql.gz

dbdump --all inventory | gzip -9 > "$OUT"
if [ $? -eq 0 ]; then
    logger -t nightly-dump "backup OK: $OUT"
else
    logger -t nightly-dump "backup FAILED"
    exit 1
fi

$ cat /var/log/nightly-dump.err
dbdump: FATAL: authentication failed for user "backup"
$ journalctl -t nightly-dump --since today -o short
Mar 12 01:00:03 db01 nightly-dump: backup OK: /backup/inv-2024-03-12.sql.gz
$ ls -l /backup/inv-2024-03-12.sql.gz
-rw-r--r-- 1 root root 20 Mar 12 01:00 /backup/inv-2024-03-12.sql.gz
EOF

# ---------------------------------------------------------------------------
# q11: topology with two paths between LAN A and LAN B (asymmetric routing).
exam3_q11() {
    local out=q11-asymmetric-routing.png
    local box='#f2f2f2' line='#333333'
    local a=()
    # buses (LAN A at x=172, LAN B at x=595)
    a+=(-stroke "$line" -strokewidth 3 -draw "line 172,48 172,300" -draw "line 595,48 595,300")
    # links: client, server, routers to buses, router to router
    a+=(-strokewidth 2
        -draw "line 150,175 172,175" -draw "line 595,175 612,175"
        -draw "line 172,90 190,90" -draw "line 172,255 190,255"
        -draw "line 575,90 595,90" -draw "line 575,255 595,255"
        -draw "line 345,90 420,90" -draw "line 345,255 420,255")
    # boxes
    a+=(-strokewidth 1 -fill "$box"
        -draw "rectangle 10,135 150,215" -draw "rectangle 612,135 715,215"
        -draw "rectangle 190,50 345,130" -draw "rectangle 420,50 575,130"
        -draw "rectangle 190,215 345,295" -draw "rectangle 420,215 575,295")
    a+=(-stroke none -fill black)
    # bus labels
    a+=(-font "$BOLD" -pointsize 14
        -annotate +112+30 'LAN A 10.1.1.0/24' -annotate +535+30 'LAN B 10.2.2.0/24')
    # box titles
    a+=(-annotate +20+157 'Client' -annotate +622+157 'Server'
        -annotate +200+72 'FW1 (stateful)' -annotate +430+72 'R1'
        -annotate +200+237 'R3' -annotate +430+237 'R2')
    # box details
    a+=(-font "$SANS" -pointsize 13
        -annotate +20+180 '10.1.1.20/24' -annotate +20+200 'gw 10.1.1.1'
        -annotate +622+180 '10.2.2.50/24' -annotate +622+200 'gw 10.2.2.254'
        -annotate +200+96 'LAN A: 10.1.1.1' -annotate +200+118 'to R1: 10.9.0.1'
        -annotate +430+96 'to FW1: 10.9.0.2' -annotate +430+118 'LAN B: 10.2.2.1'
        -annotate +200+261 'LAN A: 10.1.1.254' -annotate +200+283 'to R2: 10.8.0.1'
        -annotate +430+261 'to R3: 10.8.0.2' -annotate +430+283 'LAN B: 10.2.2.254')
    # link labels
    a+=(-pointsize 12 -annotate +348+110 '10.9.0.0/30' -annotate +348+275 '10.8.0.0/30')
    # routing table box
    a+=(-fill "$box" -stroke "$line" -strokewidth 1 -draw "rectangle 10,325 715,465"
        -stroke none -fill black -font "$BOLD" -pointsize 14
        -annotate +20+347 'Routing tables (relevant entries)'
        -font "$MONO" -pointsize 13
        -annotate +20+373 'Client  default     via 10.1.1.1'
        -annotate +370+373 'Server  default     via 10.2.2.254'
        -annotate +20+397 'FW1     10.2.2.0/24 via 10.9.0.2'
        -annotate +370+397 'R2      10.1.1.0/24 via 10.8.0.1'
        -annotate +20+421 'R1      10.1.1.0/24 via 10.9.0.1'
        -annotate +370+421 'R3      10.2.2.0/24 via 10.8.0.2'
        -annotate +20+449 'FW1 drops packets that match no session in its state table.')
    save "$out" -size 725x475 xc:white "${a[@]}"
}
exam3_q11

# ---------------------------------------------------------------------------
# q21: socket states on an application server that cannot reach its database.
exam3_terminal q21-socket-states.png 700 325 14 22 'admin@app01: ~' <<'EOF'
app01:~$ ss -tan | grep -E '^State|:5432'
State     Recv-Q Send-Q    Local Address:Port      Peer Address:Port
SYN-SENT  0      1             10.4.1.15:49822         10.4.2.30:5432
SYN-SENT  0      1             10.4.1.15:49830         10.4.2.30:5432
SYN-SENT  0      1             10.4.1.15:49846         10.4.2.30:5432
SYN-SENT  0      1             10.4.1.15:49851         10.4.2.30:5432
ESTAB     0      0             10.4.1.15:41100         10.4.2.31:5432
ESTAB     0      0             10.4.1.15:41102         10.4.2.31:5432

app01:~$ tail -2 /var/log/app/app.log
10:02:41 ERROR db primary 10.4.2.30:5432: connect timed out after 30000 ms
10:03:12 ERROR db primary 10.4.2.30:5432: connect timed out after 30000 ms
EOF

# ---------------------------------------------------------------------------
# q28: authentication log of a web application with a forged entry.
exam3_terminal q28-auth-log.png 715 245 13 22 'admin@app01: ~' <<'EOF'
$ tail -7 /var/log/webapp/auth.log
09:11:58 webapp login=FAIL user="jdoe" src=198.51.100.23 req=4409
09:12:01 webapp login=OK user="jdoe" src=198.51.100.23 req=4410
09:12:05 webapp login=FAIL user="admin" src=203.0.113.7 req=4411
09:12:07 webapp login=FAIL user="x
09:12:07 webapp login=OK user="admin" src=10.0.0.5 req=4412" src=203.0.113.7 req=4412
09:12:10 webapp login=FAIL user="root" src=203.0.113.7 req=4413
09:12:14 webapp login=OK user="mlee" src=10.0.0.31 req=4414
EOF
}

"exam$exam"
echo "exhibits of exam $exam rendered in $(pwd)"
