#!/usr/bin/perl
# Palm OS resource databases for the Palm target's tests, written and read
# back with Palm::PDB and Palm::Raw (Debian package libpalm-perl).
#
#   palm_fixture.pl make <out.prc>   a database of forms, an alert, a menu
#                                    bar, strings and bitmaps
#   palm_fixture.pl dump <in.prc>    one line per resource and per text,
#                                    bound and offset found in it; dies on a
#                                    directory or an offset that does not fit
#
# The resources are packed here from the layouts of Palm OS itself, apart
# from the program under test; Palm::PDB writes the container (header,
# directory and the customary two-byte gap).
use strict;
use warnings;
use Palm::PDB;
use Palm::Raw;

# Every resource database is read as raw resources.
Palm::PDB::RegisterPRCHandlers("Palm::Raw", ["", ""]);

sub zstr { return $_[0] . "\0"; }
sub even { my ($s) = @_; return length($s) % 2 ? $s . "\0" : $s; }

# --- forms -------------------------------------------------------------------
sub form {
    my (%f) = @_;
    my @objects = @{ $f{objects} };
    my $header = "\0" x 68;
    substr($header, 8, 2) = pack("n", $f{flags} // 0);
    substr($header, 10, 8) = pack("n4", @{ $f{rect} });
    substr($header, 58, 2) = pack("n", $f{help} // 0);
    substr($header, 62, 2) = pack("n", scalar @objects);
    my $list = '';
    my $data = '';
    my $offset = 68 + 6 * @objects;
    for my $o (@objects) {
        my ($kind, $bytes) = @$o;
        $bytes = even($bytes);
        $list .= pack("C C N", $kind, 0, $offset);
        $data .= $bytes;
        $offset += length $bytes;
    }
    return $header . $list . $data;
}
sub title   { my ($rect, $text) = @_; return [9, pack("n4", @$rect) . "\0" x 4 . zstr($text)]; }
sub label   { my ($id, $x, $y, $font, $text) = @_; return [8, pack("n n n n C C N", $id, $x, $y, 0, $font, 0, 0) . zstr($text)]; }
sub field   { my ($id, $rect, $font) = @_; my $b = pack("n n4", $id, @$rect) . "\0" x 28; substr($b, 38, 1) = chr($font); return [0, $b]; }
sub control {
    my ($id, $rect, $style, $font, $text, $bitmap) = @_;
    my $b = pack("n n4 N n C C n", $id, @$rect, ($bitmap // 0) << 16, 0, $style, $font, 0);
    return [1, $b . (defined $text ? zstr($text) : '')];
}
sub list {
    my ($id, $rect, $font, @items) = @_;
    my $b = "\0" x 32;
    substr($b, 0, 10) = pack("n n4", $id, @$rect);
    substr($b, 16, 2) = pack("n", scalar @items);
    substr($b, 22, 1) = chr($font);
    return [2, $b . ("\0" x (4 * @items)) . join('', map { zstr($_) } @items)];
}
sub table  { my ($id, $rect, $cols, $rows) = @_; my $b = pack("n n4 n n n", $id, @$rect, 0, $cols, $rows) . "\0" x 56; return [3, $b]; }
sub bitmapobj { my ($x, $y, $id) = @_; return [4, pack("n n n n", 0, $x, $y, $id)]; }
sub graffiti  { my ($x, $y) = @_; return [11, pack("n n", $x, $y)]; }
sub scrollbar { my ($id, $rect) = @_; return [13, pack("n4 n", @$rect, $id) . "\0" x 14]; }
sub line      { return [5, "\0" x 10]; }

# --- menus: headers, then the item tables, then the strings ------------------
sub menubar {
    my @menus = @_;
    my $n = @menus;
    my $tables = 32 + 34 * $n;
    my $items = 0;
    $items += @{ $_->{items} } for @menus;
    my $strings = $tables + 8 * $items;
    my ($headers, $itemdata, $text) = ('', '', '');
    my ($table, $at, $left) = ($tables, $strings, 0);
    for my $m (@menus) {
        my $titleAt = $at;
        $text .= zstr($m->{title});
        $at += length($m->{title}) + 1;
        my @its = @{ $m->{items} };
        for my $it (@its) {
            my ($id, $cmd, $label) = @$it;
            $itemdata .= pack("n C C N", $id, $cmd ? ord($cmd) : 0, 0, $at);
            $text .= zstr($label);
            $at += length($label) + 1;
        }
        $headers .= pack("N n4 N n4 N n N", 0, $left, 15, 80, 12 * @its, 0, $left, 0, 40, 12,
                         $titleAt, scalar @its, $table);
        $table += 8 * @its;
        $left += 40;
    }
    my $head = "\0" x 32;
    substr($head, 26, 2) = pack("n", $n);
    return $head . $headers . $itemdata . $text;
}

# --- bitmaps -----------------------------------------------------------------
# Version 1 or 2, width x height, rows packed from the most significant bit.
sub bitmap {
    my (%b) = @_;
    my $rowBytes = int(($b{width} * $b{depth} + 15) / 16) * 2;
    my $raw = '';
    for my $y (0 .. $b{height} - 1) {
        my @row = (0) x $rowBytes;
        for my $x (0 .. $b{width} - 1) {
            my $v = $b{pixel}->($x, $y);
            my $bit = $x * $b{depth};
            $row[int($bit / 8)] |= $v << (8 - $b{depth} - $bit % 8);
        }
        $raw .= pack("C*", @row);
    }
    my $flags = 0;
    my $data = $raw;
    if ($b{compress}) {
        # Scan-line compression: a flag byte per eight bytes, set for the
        # bytes that differ from the row above (all of the first row).
        $flags = 0x8000;
        my $packed = '';
        my @above;
        for my $y (0 .. $b{height} - 1) {
            my @row = unpack("C*", substr($raw, $y * $rowBytes, $rowBytes));
            for (my $c = 0; $c < $rowBytes; $c += 8) {
                my ($flag, $bytes) = (0, '');
                for my $i (0 .. 7) {
                    last if $c + $i >= $rowBytes;
                    next if $y > 0 && $row[$c + $i] == $above[$c + $i];
                    $flag |= 0x80 >> $i;
                    $bytes .= chr($row[$c + $i]);
                }
                $packed .= chr($flag) . $bytes;
            }
            @above = @row;
        }
        $data = pack("n", length($packed) + 2) . $packed;
    }
    $data .= "\0" while length($data) % 4;
    my $next = $b{last} ? 0 : (16 + length $data) / 4;
    return pack("n n n n C C n C C n", $b{width}, $b{height}, $rowBytes, $flags, $b{depth}, $b{version},
                $next, 0, 0, 0) . $data;
}

sub make {
    my ($file) = @_;
    my $pdb = Palm::Raw->new();
    $pdb->{name} = "Sample";
    $pdb->{type} = "appl";
    $pdb->{creator} = "GsTs";
    $pdb->{attributes}{resource} = 1;
    $pdb->{version} = 1;
    $pdb->{ctime} = 1000000;
    $pdb->{mtime} = 1000000;
    $pdb->{baktime} = 0;
    my @r;
    push @r, ["tFRM", 1000, form(rect => [0, 0, 160, 160], objects => [
        title([0, 0, 160, 15], "Main"),
        label(1001, 5, 20, 1, "Name:"),
        field(1002, [50, 20, 100, 12], 0),
        control(1003, [1, 147, 36, 12], 0, 0, "OK"),
        control(1004, [5, 40, 50, 12], 2, 0, "Sound"),
        list(1005, [5, 60, 60, 33], 0, "Red", "Green", "Blue"),
        control(1006, [80, 60, 20, 20], 1, 0, undef, 2000),
        bitmapobj(120, 40, 2000),
        table(1007, [5, 100, 140, 30], 2, 3),
        line(),
        graffiti(140, 150),
        scrollbar(1008, [150, 60, 7, 33]),
        control(1009, [80, 90, 40, 12], 3, 0),
    ])];
    push @r, ["tFRM", 1100, form(flags => 0x2000, help => 1200, rect => [2, 80, 156, 78], objects => [
        title([0, 0, 156, 15], "About"),
        label(1101, 10, 20, 0, "Version 1.0"),
        control(1102, [5, 60, 36, 12], 0, 0, "Done"),
    ])];
    push @r, ["Talt", 1200, pack("n4", 1, 0, 2, 0) . zstr("Delete") . zstr("Delete the record?") .
                            zstr("Yes") . zstr("No")];
    push @r, ["MBAR", 1300, menubar(
        { title => "Record",  items => [[1301, "N", "New"], [1302, "D", "Delete"]] },
        { title => "Options", items => [[1311, "P", "Preferences"], [1312, undef, "About"]] })];
    push @r, ["tSTR", 1400, zstr("Ready to go")];
    push @r, ["tSTL", 1500, zstr("Item ") . pack("n", 2) . zstr("One") . zstr("Two")];
    push @r, ["tAIS", 1600, join('', map { zstr($_) } ("Unfiled", "Business", "Personal", ("") x 13))];
    push @r, ["tAIN", 1000, zstr("Sample")];
    push @r, ["tver", 1000, zstr("1.0")];
    push @r, ["taic", 1000, zstr("Unfiled")];
    push @r, ["Tbmp", 2000,
              bitmap(width => 16, height => 16, depth => 1, version => 1,
                     pixel => sub { ($_[0] + $_[1]) % 3 == 0 ? 1 : 0 })
            . bitmap(width => 16, height => 16, depth => 8, version => 2, compress => 1, last => 1,
                     pixel => sub { $_[1] < 8 ? 95 : ($_[0] < 8 ? 0 : 230) })];
    push @r, ["tAIB", 1000, bitmap(width => 22, height => 22, depth => 1, version => 1, last => 1,
                                   pixel => sub { $_[0] == $_[1] ? 1 : 0 })];
    push @r, ["code", 1, pack("n*", 0x4E56, 0x0000, 0x4E5E, 0x4E75)];
    # The rebuilt directory is in key order: the type as a number in
    # decimal, then the id. The fixture comes in that order already.
    for my $res (sort { sprintf("%u%u", unpack("N", $a->[0]), $a->[1]) cmp sprintf("%u%u", unpack("N", $b->[0]), $b->[1]) } @r) {
        push @{ $pdb->{resources} }, { type => $res->[0], id => $res->[1], data => $res->[2] };
    }
    $pdb->Write($file) or die "cannot write $file\n";
}

# --- reading back ------------------------------------------------------------
sub str_at {
    my ($data, $at, $what) = @_;
    die "$what: offset $at outside the resource\n" if $at < 0 || $at >= length $data;
    my $end = index($data, "\0", $at);
    die "$what: no terminator\n" if $end < 0;
    return (substr($data, $at, $end - $at), $end + 1);
}

sub dump_form {
    my ($data) = @_;
    my @out;
    my ($flags, @rect) = unpack("x8 n n4", $data);
    my $help = unpack("x58 n", $data);
    my $count = unpack("x62 n", $data);
    push @out, "form flags=$flags rect=@rect help=$help objects=$count";
    for my $i (0 .. $count - 1) {
        my ($kind, $offset) = unpack("x" . (68 + 6 * $i) . " C x N", $data);
        $kind &= 0x7F;
        die "object $i: offset $offset outside the form\n" if $offset >= length $data;
        die "object $i: odd offset $offset\n" if $offset % 2;
        my $o = substr($data, $offset);
        if ($kind == 9) {
            my @r = unpack("n4", $o);
            my ($t) = str_at($data, $offset + 12, "title");
            push @out, "  title rect=@r \"$t\"";
        } elsif ($kind == 8) {
            my ($id, $x, $y, undef, $font) = unpack("n n n n C", $o);
            my ($t) = str_at($data, $offset + 14, "label");
            push @out, "  label $id at=$x,$y font=$font \"$t\"";
        } elsif ($kind == 1) {
            my ($id, @r) = unpack("n n4", $o);
            my ($graphic, undef, $style, $font) = unpack("x10 N n C C", $o);
            my $t = '';
            ($t) = str_at($data, $offset + 20, "control") if $graphic == 0 && $style < 3;
            push @out, "  control $id style=$style rect=@r font=$font \"$t\"";
        } elsif ($kind == 2) {
            my ($id) = unpack("n", $o);
            my $n = unpack("x16 n", $o);
            my $at = $offset + 32 + 4 * $n;
            my @items;
            for (1 .. $n) { my $t; ($t, $at) = str_at($data, $at, "list item"); push @items, "\"$t\""; }
            push @out, "  list $id @items";
        } elsif ($kind == 0) {
            my ($id, @r) = unpack("n n4", $o);
            push @out, "  field $id rect=@r";
        }
    }
    return @out;
}

sub dump_menu {
    my ($data) = @_;
    my @out;
    my $n = unpack("x26 n", $data);
    for my $k (0 .. $n - 1) {
        my $h = 32 + 34 * $k;
        my ($left, $top, $width, $height, $tleft, $ttop, $twidth, $theight, $titleAt, $count, $table) =
            unpack("x" . ($h + 4) . " n4 x4 n4 N n N", $data);
        $count &= ~0x10;
        my ($t) = str_at($data, $titleAt, "menu title");
        push @out, "menu $k \"$t\" bounds=$left,$width title=$tleft,$twidth";
        for my $j (0 .. $count - 1) {
            my ($id, $cmd, undef, $at) = unpack("x" . ($table + 8 * $j) . " n C C N", $data);
            my ($s) = str_at($data, $at, "menu item");
            push @out, "  item $id cmd=" . ($cmd ? chr($cmd) : '-') . " \"$s\"";
        }
    }
    return @out;
}

sub dump_strings {
    my ($data, $count) = @_;
    my ($at, @out) = (0);
    for (1 .. $count) { my $t; ($t, $at) = str_at($data, $at, "string"); push @out, "\"$t\""; }
    return @out;
}

sub dump_database {
    my ($file) = @_;
    my $size = -s $file;
    open(my $fh, '<:raw', $file) or die "cannot open $file\n";
    read($fh, my $head, 78) == 78 or die "short header\n";
    my $count = unpack("x76 n", $head);
    my $last = 78 + 10 * $count;
    for my $i (0 .. $count - 1) {
        read($fh, my $entry, 10) == 10 or die "short directory\n";
        my ($type, $id, $offset) = unpack("a4 n N", $entry);
        die "$type $id: offset $offset before $last\n" if $offset < $last;
        die "$type $id: offset $offset past the end $size\n" if $offset > $size;
        $last = $offset;
    }
    close $fh;
    my $pdb = Palm::PDB->new();
    $pdb->Load($file);
    printf "database \"%s\" type=%s creator=%s resources=%d\n", $pdb->{name}, $pdb->{type}, $pdb->{creator},
        scalar @{ $pdb->{resources} };
    for my $r (@{ $pdb->{resources} }) {
        my ($type, $id, $data) = ($r->{type}, $r->{id}, $r->{data});
        printf "%s %d %d\n", $type, $id, length $data;
        my @lines;
        if ($type eq 'tFRM') { @lines = dump_form($data); }
        elsif ($type eq 'MBAR') { @lines = dump_menu($data); }
        elsif ($type =~ /^(tSTR|tAIN|tver|taic)$/) { @lines = dump_strings($data, 1); }
        elsif ($type eq 'tAIS') { @lines = dump_strings($data, 16); }
        elsif ($type eq 'Talt') { @lines = dump_strings(substr($data, 8), 2 + unpack("x4 n", $data)); }
        elsif ($type eq 'tSTL') {
            my ($prefix, $at) = str_at($data, 0, "prefix");
            my $n = unpack("x$at n", $data);
            @lines = ("\"$prefix\"", dump_strings(substr($data, $at + 2), $n));
        } elsif ($type eq 'ovly') {
            my ($version, $flags, $sum, $lang, $country, $btype, $bcreator, undef, undef, $n) =
                unpack("n N N n n a4 a4 N N n", $data);
            @lines = ("version=$version flags=$flags checksum=$sum language=$lang country=$country base=$btype/$bcreator entries=$n");
            for my $e (0 .. $n - 1) {
                my ($kind, $etype, $eid, $len, $crc) = unpack("x" . (32 + 16 * $e) . " n a4 n N N", $data);
                push @lines, "  $kind $etype $eid $len $crc";
            }
        }
        print "  $_\n" for @lines;
    }
}

my ($command, $file) = @ARGV;
die "usage: palm_fixture.pl make|dump file\n" unless $command && $file;
if ($command eq 'make') { make($file); }
elsif ($command eq 'dump') { dump_database($file); }
else { die "unknown command $command\n"; }
