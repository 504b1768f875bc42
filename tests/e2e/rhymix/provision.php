<?php
// Provisions the test board of rhymix-site.sh inside an installed Rhymix (run from its root):
//   setup USER_ID PASSWORD  a member, the board "freeboard" (members may write) and the board
//                           "staffboard" (only managers may write)
//   forbid WORD             the spam filter's forbidden word
if (PHP_SAPI !== 'cli') {
	exit(1);
}
$_SERVER['HTTP_HOST'] = $_SERVER['HTTP_HOST'] ?? '127.0.0.1';
require_once getcwd() . '/common/autoload.php';
Context::init();
// Act as the site's administrator, as the admin pages would.
Context::set('logged_info', (object)['is_admin' => 'Y', 'member_srl' => 0, 'group_list' => []]);

function fail_on($output, $what)
{
	if ($output instanceof BaseObject && !$output->toBool()) {
		fwrite(STDERR, "$what: " . $output->getMessage() . "\n");
		exit(1);
	}
}

function make_board($mid, $title, $grants)
{
	$model = getModel('module');
	$base = $model->getModuleInfoByMid('board');
	$args = new stdClass;
	$args->module = 'board';
	$args->mid = $mid;
	$args->browser_title = $title;
	$args->layout_srl = $base->layout_srl;
	$args->mlayout_srl = $base->mlayout_srl;
	$args->skin = $base->skin;
	$args->mskin = $base->mskin;
	$args->use_mobile = 'N';
	$args->isMenuCreate = false;
	$output = getController('module')->insertModule($args);
	fail_on($output, "board $mid");
	$module_srl = $output->get('module_srl');
	if ($grants) {
		getController('module')->insertModuleGrants($module_srl, (object)$grants);
	}
	return $module_srl;
}

$cmd = $argv[1] ?? '';
if ($cmd === 'setup') {
	$m = new stdClass;
	$m->user_id = $argv[2];
	$m->password = $argv[3];
	$m->email_address = $argv[2] . '@example.com';
	$m->nick_name = $argv[2];
	$m->user_name = $argv[2];
	fail_on(getController('member')->insertMember($m), 'member');
	make_board('freeboard', 'Free', null);
	// Only the administrators' group may write.
	$admins = getModel('member')->getAdminGroup();
	make_board('staffboard', 'Staff', ['write_document' => [$admins->group_srl], 'write_comment' => [$admins->group_srl]]);
	echo "ok\n";
} elseif ($cmd === 'forbid') {
	$output = getAdminController('spamfilter')->insertWord([$argv[2]], 'N');
	fail_on($output, 'forbid');
	echo "ok\n";
} else {
	fwrite(STDERR, "usage: provision.php setup USER PASSWORD | forbid WORD\n");
	exit(2);
}
