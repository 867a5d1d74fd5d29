#!/usr/bin/env bash
# Renders the exhibits of exam 2 with ImageMagick. Run from anywhere:
#   bash questions/exhibits/exam2/render.sh
# The PNG files are written next to this script.
set -euo pipefail
cd "$(dirname "$0")"

MONO=Liberation-Mono
SANS=Liberation-Sans
BOLD=Liberation-Sans-Bold

# listing OUT WIDTH HEIGHT TITLE BODY
# A grey title bar, then a monospaced text body, framed by a thin border.
listing() {
  local out=$1 w=$2 h=$3 title=$4 body=$5
  convert -size "${w}x${h}" xc:white \
    -fill '#e4e4e4' -draw "rectangle 0,0 $((w - 1)),33" \
    -fill black -font "$BOLD" -pointsize 16 -annotate +14+23 "$title" \
    -font "$MONO" -pointsize 15 -annotate +16+62 "$body" \
    -fill none -stroke '#909090' -draw "rectangle 0,0 $((w - 1)),$((h - 1))" \
    -strip -colorspace Gray -depth 8 "PNG8:$out"
}

# ---------------------------------------------------------------- q01
listing q01-routing-table.png 640 230 "Router R1 - routing table" \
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
listing q08-soa-record.png 600 290 "Zone file for example.net (primary server ns1)" \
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
listing q33-access-list.png 700 250 "Access list SERVERS-IN (inbound, towards 10.1.20.0/24)" \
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
listing q42-logrotate.png 520 310 "/etc/logrotate.d/webapp" \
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
# there. Only the ISP router, the DNS server, the legend and the footer lie beyond.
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

echo "exhibits rendered in $(pwd)"
