#!/usr/bin/perl
# Stands in for the Mac's otool, install_name_tool and codesign, for the bundling script's tests on
# Linux: called through a link of the tool's name. A "binary" is a JSON file holding what those
# tools read and change of a Mach-O file: its id (a library's install name), the libraries it
# names, its run paths and its signature. Output follows the real tools' layout where the script
# reads it; changing a binary drops its signature, as install_name_tool's changes break it.
# Perl (Debian's perl-base and its JSON::PP), since the script calls these tools many times over.
use strict;
use warnings;
use File::Basename qw(basename);
use File::Find qw(find);
use JSON::PP;

my $json = JSON::PP->new->canonical;
my $tool = basename($0);

sub fail { print STDERR "$tool: $_[0]\n"; exit 1; }

sub slurp {
    my ($path) = @_;
    open(my $in, '<', $path) or fail("$path: no such file");
    local $/;
    return <$in>;
}

sub spit {
    my ($path, $text) = @_;
    open(my $out, '>', $path) or fail("$path: cannot write");
    print $out $text;
    close $out;
}

sub read_binary {
    my ($path) = @_;
    fail("$path: no such file") if !-f $path;
    my $binary = $json->decode(slurp($path));
    fail("$path: is not an object file") if !$binary->{macho};
    return $binary;
}

sub write_binary {
    my ($path, $binary, $signature) = @_;
    $binary->{signature} = $signature;
    spit($path, $json->encode($binary));
}

sub otool {
    my ($option, $path) = @_;
    my $binary = read_binary($path);
    my @lines = ("$path:");
    push @lines, $binary->{id} if $option eq '-D' && defined $binary->{id};
    if ($option eq '-L') {
        my @names = ((defined $binary->{id} ? ($binary->{id}) : ()), @{ $binary->{libs} });
        push @lines, "\t$_ (compatibility version 1.0.0, current version 1.0.0)" for @names;
    }
    if ($option eq '-l') {
        my $index = 20;
        for my $rpath (@{ $binary->{rpaths} }) {
            push @lines, 'Load command ' . $index++, '          cmd LC_RPATH', '      cmdsize 32',
              "         path $rpath (offset 12)";
        }
    }
    print join("\n", @lines), "\n";
}

sub install_name_tool {
    my ($option, @rest) = @_;
    my $path = $rest[-1];
    my $binary = read_binary($path);
    if ($option eq '-id') {
        fail("$path: no LC_ID_DYLIB to change") if !defined $binary->{id};
        $binary->{id} = $rest[0];
    } elsif ($option eq '-change') {
        $binary->{libs} = [map { $_ eq $rest[0] ? $rest[1] : $_ } @{ $binary->{libs} }];
    } elsif ($option eq '-add_rpath') {
        fail("for: $path (for architecture arm64) would duplicate path: $rest[0]")
          if grep { $_ eq $rest[0] } @{ $binary->{rpaths} };
        push @{ $binary->{rpaths} }, $rest[0];
    } elsif ($option eq '-delete_rpath') {
        fail("no LC_RPATH load command with path: $rest[0] found in: $path (for architecture arm64)")
          if !grep { $_ eq $rest[0] } @{ $binary->{rpaths} };
        $binary->{rpaths} = [grep { $_ ne $rest[0] } @{ $binary->{rpaths} }];
    } else {
        fail("unknown option $option");
    }
    write_binary($path, $binary, undef);
}

sub nested_libraries {
    my ($bundle) = @_;
    return sort glob("'$bundle/Contents/Frameworks/'*");
}

sub executable_of {
    my ($bundle) = @_;
    my @files = glob("'$bundle/Contents/MacOS/'*");
    return $files[0];
}

# Every file of the bundle but its seal (the real one's _CodeSignature), which --verify compares.
sub bundle_contents {
    my ($bundle) = @_;
    my %contents;
    find({ no_chdir => 1, wanted => sub {
        return if -d $_ || basename($_) eq 'CodeResources.json';
        $contents{ substr($_, length($bundle) + 1) } = slurp($_);
    } }, "$bundle/Contents");
    return \%contents;
}

sub sign {
    my ($path, $signature) = @_;
    if (!-d $path) {
        write_binary($path, read_binary($path), $signature);
        return;
    }
    for my $nested (nested_libraries($path)) {
        fail("$path: code object is not signed at all\nIn subcomponent: $nested") if !read_binary($nested)->{signature};
    }
    sign(executable_of($path), $signature);
    spit("$path/Contents/CodeResources.json", $json->encode({ %$signature, contents => bundle_contents($path) }));
}

sub verify {
    my ($bundle) = @_;
    my $seal_path = "$bundle/Contents/CodeResources.json";
    fail("$bundle: code object is not signed at all") if !-f $seal_path;
    my $seal = $json->decode(slurp($seal_path));
    fail("$bundle: a sealed resource is missing or invalid")
      if $json->encode(bundle_contents($bundle)) ne $json->encode($seal->{contents});
    for my $binary (executable_of($bundle), nested_libraries($bundle)) {
        fail("$binary: code object is not signed at all") if !read_binary($binary)->{signature};
    }
}

sub codesign {
    my @args = @_;
    my $path = $args[-1];
    return verify($path) if grep { $_ eq '--verify' } @args;
    my ($at) = grep { $args[$_] eq '--sign' } 0 .. $#args;
    my @options = grep { /^(--options|runtime|--timestamp)$/ } @args;
    sign($path, { identity => $args[ $at + 1 ], options => \@options });
}

my %tools = (otool => \&otool, install_name_tool => \&install_name_tool, codesign => \&codesign);
fail('called by an unknown name') if !$tools{$tool};
$tools{$tool}->(@ARGV);
