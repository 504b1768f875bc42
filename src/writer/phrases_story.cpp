// Sentence tables of a local post told as one job. Each line names the step it tells, its
// slot within the step's paragraph, and the jobs it fits (no tag in a category: any job).
// Marks ({r}, {unit}, {low_before}, ...) are the job's values (writer/job.cpp); a particle
// right after a mark is made to agree with the value. No line speaks to the writer.

#include "writer/job_story.h"

namespace brevanta {

using namespace job_tag;

namespace {

using S = StoryStep;

// Each entry gives a step, a slot, a tag mask and a sentence. The mask is built by OR-ing tags,
// and 0 means no tag. Entries that share a step and slot are alternative wordings of the same
// sentence. Marks that only make sense for one kind of job stay with its tag. {leak_spot},
// {leak_fix}, {leak_brief}, {mended}, {n2}, {hold}, {vac}, {microns} and {nameplate} occur only in
// PLeak lines. {charge}, {top_cause} and {recheck} occur only in PTop lines. {top_floor} occurs
// only in lines tagged LRoof, LRoom or LRail. {room} occurs only in SHome, SOffice, SEdu or
// SFactory lines.
const StoryLine LINES[] = {
    // The inquiry: who called, from where, about what (slot 0); since when (1); the request (2).
    {S::Inquiry, 0, 0, u"{r} {site} {owner}께서 {brand_unit}에서 {sym_says}며 연락을 주셨습니다."},
    {S::Inquiry, 0, 0, u"{r}에 있는 {site}에서 {brand_unit}의 냉방 문제로 연락이 왔습니다. {years}년 된 제품에서 {sym_says}는 내용이었습니다."},
    {S::Inquiry, 0, 0, u"{r} {site}에 설치된 {brand_unit}에서 {sym_says}는 상담을 받았습니다."},
    {S::Inquiry, 0, 0, u"낮 기온이 {temp_out}도까지 오른 날, {r} {site}에 있는 {brand_unit}에서 {sym_says}는 전화가 왔습니다."},
    {S::Inquiry, 0, 0, u"이번에 다녀온 곳은 {r} {site}입니다. {owner}께서 {brand_unit}에서 {sym_says}고 하셨습니다."},
    {S::Inquiry, 0, 0, u"{r} {site}의 {brand_unit}에서 {sym_says}는 말씀을 듣고 방문 일정을 잡았습니다."},
    {S::Inquiry, 0, 0, u"바깥 기온이 {temp_out}도를 넘긴 날, {r} {site} {owner}께 {brand_unit}에서 {sym_says}는 연락을 받았습니다."},
    {S::Inquiry, 0, 0, u"{r_alt} {site}에서 쓰시는 {brand_unit} 때문에 연락을 주셨습니다. {temp_out}도 더위에 {sym_says}는 말씀이었습니다."},
    {S::Inquiry, 0, SHome, u"{r} {site}에 사시는 {owner}께서 {room}의 {brand_unit}에서 {sym_says}며 점검을 부탁하셨습니다."},
    {S::Inquiry, 0, SShop, u"{r} {site}에서 매장을 운영하시는 {owner}께서, 손님이 몰리는 시간마다 {brand_unit}에서 {sym_says}며 연락을 주셨습니다."},
    {S::Inquiry, 0, SOffice, u"{r} {site} {owner}께서 해가 드는 시간만 되면 {brand_unit}에서 {sym_says}며 점검을 요청하셨습니다."},
    {S::Inquiry, 0, SEdu, u"{r} {site} {owner}께서 {room}에 둔 {brand_unit}에서 {sym_says}며 점검을 요청하셨습니다."},
    {S::Inquiry, 0, SFactory, u"{r} {site} {owner}께서 {room}의 {brand_unit}에서 {sym_says}며 점검을 요청하셨습니다."},

    {S::Inquiry, 1, 0, u"설치한 지 {years}년 된 제품이었고, {since} 증상이 심해졌다고 하셨습니다."},
    {S::Inquiry, 1, 0, u"{since} 이런 상태였는데, 그동안 충전이나 수리를 받은 적은 없다고 하셨습니다."},
    {S::Inquiry, 1, 0, u"{years}년째 쓰고 있는 {unit}로, {since} 냉방이 눈에 띄게 약해졌다고 하셨습니다."},
    {S::Inquiry, 1, 0, u"증상은 {since} 시작됐고, 저녁보다 한낮에 더 심하다고 하셨습니다."},
    {S::Inquiry, 1, 0, u"{years}년 전에 설치한 뒤로 가스를 넣은 적은 한 번도 없다고 하셨습니다."},
    {S::Inquiry, 1, 0, u"설치한 지 {years}년이 됐고, 필터는 얼마 전에 직접 청소하셨다고 했습니다."},
    {S::Inquiry, 1, 0, u"{years}년 된 {unit}였고, 최근에 옮겨 설치한 적은 없다고 하셨습니다."},
    {S::Inquiry, 1, 0, u"{since} 희망 온도를 최저로 내려도 실내 온도가 잘 떨어지지 않았다고 하셨습니다."},

    {S::Inquiry, 2, 0, u"{owner}께서는 {req_obj}을 원하셨고, {visit_day} {arrive} 찾아뵙고 원인부터 확인하겠다고 말씀드렸습니다."},
    {S::Inquiry, 2, 0, u"{req_obj}을 요청하셔서 {visit_day} {arrive} 방문하기로 했습니다."},
    {S::Inquiry, 2, 0, u"{owner}께서 원하신 것은 {req_obj}이었고, 방문은 {visit_day} {arrive}로 잡았습니다."},
    {S::Inquiry, 2, 0, u"통화 끝에 {req_obj}을 부탁하셔서 {visit_day} {arrive} 찾아뵙기로 했습니다."},
    {S::Inquiry, 2, 0, u"{req_line} {visit_day} {arrive} 방문했습니다."},
    {S::Inquiry, 2, 0, u"{owner}께서는 {req_obj}만 하면 될 것 같다고 하셨고, 정확한 원인은 와서 재 보고 말씀드리기로 했습니다."},
    {S::Inquiry, 2, 0, u"{visit_day} {arrive} 도착하는 일정으로 {req_obj} 예약을 잡았습니다."},

    // Arrival: where the outdoor unit was (0), how it was reached (1).
    {S::Arrival, 0, LRoof, u"{arrive} 도착해 {top_floor}층 건물 옥상으로 먼저 올라가 실외기부터 봤습니다."},
    {S::Arrival, 0, LRoof, u"실외기는 {top_floor}층 건물의 옥상에 있어서 장비를 챙겨 옥상으로 올라갔습니다."},
    {S::Arrival, 0, LRoof, u"실외기는 {top_floor}층 건물 옥상에 있었는데, 기온이 {temp_out}도까지 오른 날이라 옥상 바닥이 뜨겁게 달아올라 있었습니다."},
    {S::Arrival, 0, LRoof, u"{arrive} 현장에 도착했고, 실외기는 {top_floor}층 건물 옥상 한쪽 받침대 위에 놓여 있었습니다."},
    {S::Arrival, 0, LRoom, u"{arrive} 도착해 실외기실 문부터 열어 봤습니다."},
    {S::Arrival, 0, LRoom, u"실외기는 실외기실 안에 있었고, 루버 창이 반쯤 닫혀 있어 먼저 활짝 열어 두었습니다."},
    {S::Arrival, 0, LRoom, u"{top_floor}층 건물의 실외기실에 실외기가 들어가 있었고, {arrive} 도착해 바로 확인했습니다."},
    {S::Arrival, 0, LRail, u"실외기는 외벽 난간 거치대에 걸려 있어서, 작업 전에 거치대 고정 상태부터 살폈습니다."},
    {S::Arrival, 0, LRail, u"{arrive} 도착해 보니 실외기가 창 아래 외벽 난간에 설치돼 있었습니다."},
    {S::Arrival, 0, LRail, u"{top_floor}층 건물 외벽 난간에 달린 실외기라 발밑과 고정 볼트를 먼저 확인했습니다."},
    {S::Arrival, 0, LWindow, u"실외기는 창밖 앵글 위에 놓여 있었습니다."},
    {S::Arrival, 0, LWindow, u"{arrive} 도착해 창문을 열어 보니 실외기가 바로 창밖에 있었습니다."},
    {S::Arrival, 0, LWindow, u"창밖에 설치된 실외기라 창틀 너머로 배관과 서비스 밸브 위치를 먼저 확인했습니다."},
    {S::Arrival, 0, LCeil, u"배관이 천장 안으로 지나가는 구조라 천장 점검구부터 열었습니다."},
    {S::Arrival, 0, LCeil, u"{arrive} 도착해 천장 점검구를 열고 배관이 지나가는 길을 먼저 확인했습니다."},
    {S::Arrival, 0, LSide | AEasy | ANormal | ANarrow, u"{arrive} 도착해 보니 실외기는 건물 옆면 바닥의 받침대 위에 놓여 있었습니다."},
    {S::Arrival, 0, LSide | AEasy | ANormal | ANarrow, u"{arrive} 도착해 건물 옆으로 돌아가 실외기부터 찾았습니다."},
    {S::Arrival, 0, LSide | AEasy | ANormal | ANarrow, u"실외기는 건물 측면 통로에 있었고, {arrive} 도착해 주변부터 살펴봤습니다."},
    {S::Arrival, 0, LSide | ALadder | AHigh, u"{arrive} 도착해 보니 실외기는 건물 옆면 외벽 높은 곳에 앵글로 달려 있었습니다."},
    {S::Arrival, 0, LSide | ALadder | AHigh, u"실외기는 건물 측면 2층 높이 외벽 거치대에 걸려 있어서, {arrive} 도착해 올라갈 준비부터 했습니다."},

    {S::Arrival, 1, AEasy, u"그늘 없이 {temp_out}도가 넘는 날씨였지만, 실외기 주변이 넓고 손이 바로 닿는 위치라 작업은 수월했습니다."},
    {S::Arrival, 1, AEasy, u"실외기 앞 공간이 넉넉해, {arrive} 도착하자마자 {gas} 냉매통과 게이지를 펼쳐 놓았습니다."},
    {S::Arrival, 1, AEasy, u"실외기 앞이 탁 트여 있어 게이지와 저울을 펼치는 데 오래 걸리지 않았습니다."},
    {S::Arrival, 1, AEasy, u"실외기 주변이 잘 비워져 있어서 장비를 내려놓고 곧바로 {gas} 게이지 호스를 물렸습니다."},
    {S::Arrival, 1, AEasy, u"밸브 캡까지 손이 편하게 닿는 자리여서, 따로 준비할 것 없이 측정부터 시작했습니다."},
    {S::Arrival, 1, AEasy, u"허리를 굽히지 않아도 밸브에 손이 닿는 높이라 게이지 연결은 금방 끝났습니다."},
    {S::Arrival, 1, AEasy, u"실외기 옆으로 사람이 충분히 드나들 만한 폭이 있어, 장비를 옮기며 작업하기 편했습니다."},
    {S::Arrival, 1, AEasy, u"실외기 바로 앞까지 장비를 들고 갈 수 있어서 설치와 정리에 시간이 거의 들지 않았습니다."},
    {S::Arrival, 1, AEasy, u"실외기가 눈높이 가까이에 있어 밸브와 배관 상태를 한눈에 살필 수 있었습니다."},
    {S::Arrival, 1, AEasy, u"공구 가방을 실외기 옆에 바로 내려놓을 수 있을 만큼 자리가 넉넉했습니다."},
    {S::Arrival, 1, AEasy, u"실외기 앞에 걸리는 것이 없어, 서비스 밸브 캡을 열고 호스를 연결하기까지 몇 분이면 충분했습니다."},
    {S::Arrival, 1, AEasy, u"바닥이 평평하고 주변이 트여 있어 저울과 진공펌프를 펼쳐 둘 자리도 충분했습니다."},
    {S::Arrival, 1, AEasy, u"실외기 주변에 쌓인 짐이 없어서 게이지를 물리는 데 시간을 들일 일이 없었습니다."},
    {S::Arrival, 1, AEasy, u"손이 바로 닿는 자리라 {years}년 된 {unit} 실외기 밸브에 게이지를 물리는 데 몇 분 걸리지 않았습니다."},
    {S::Arrival, 1, AEasy, u"서비스 밸브에 손이 바로 닿는 자리라 {years}년 된 {unit}의 점검 준비는 금방 끝났습니다."},
    {S::Arrival, 1, AEasy, u"{years}년 된 실외기였지만 주변이 깨끗하게 정리돼 있어 바로 게이지를 연결할 수 있었습니다."},
    {S::Arrival, 1, AEasy, u"실외기까지 걸어서 바로 닿는 위치라, {arrive} 도착하고 10분도 안 돼 점검을 시작했습니다."},
    {S::Arrival, 1, ANormal, u"실외기까지 가는 길이 조금 좁았지만 {years}년 된 {unit}을 점검하는 데 큰 어려움은 없었습니다."},
    {S::Arrival, 1, ANormal | LRoof | LRoom | LRail, u"{top_floor}층까지 장비를 두 번에 나눠 옮긴 것 말고는 작업 여건이 무난했습니다."},
    {S::Arrival, 1, ANormal, u"실외기 주변에 짐이 조금 있어 {owner}께 양해를 구하고 옆으로 옮겨 둔 뒤 {years}년 된 실외기를 살폈습니다."},
    {S::Arrival, 1, ALadder | Solo, u"실외기에 손이 닿지 않는 높이라 사다리를 펴고, 발판이 흔들리지 않는지 확인한 뒤 올라갔습니다."},
    {S::Arrival, 1, ALadder | Solo, u"혼자 작업하는 날이라 사다리 다리를 단단히 고정하고 천천히 올라갔습니다."},
    {S::Arrival, 1, ALadder | Team, u"사다리가 필요한 높이라 한 명은 아래에서 사다리를 잡고 한 명이 올라가 밸브를 열었습니다."},
    {S::Arrival, 1, ALadder | Team, u"동료 기사가 사다리 아래를 지키는 동안 밸브 쪽 작업을 진행했습니다."},
    {S::Arrival, 1, ALadder, u"사다리를 펴야 닿는 높이라 필요한 공구만 허리에 차고 올라갔습니다."},
    {S::Arrival, 1, AHigh | Team, u"고소 작업이 필요한 위치라 안전대를 걸고, 아래에서 한 명이 줄로 장비를 올려 주며 작업했습니다."},
    {S::Arrival, 1, AHigh | Team, u"높은 곳이라 안전고리부터 걸었고, 동료가 아래에서 공구를 올려 줬습니다."},
    {S::Arrival, 1, AHigh | Solo, u"높은 위치라 안전대부터 걸고 필요한 공구만 챙겨 올라갔습니다."},
    {S::Arrival, 1, AHigh | Solo, u"고소 작업이라 안전고리를 두 군데에 걸고 천천히 움직였습니다."},
    {S::Arrival, 1, ANarrow, u"실외기 옆 공간이 좁아 몸을 옆으로 돌려야 겨우 밸브에 손이 닿았습니다."},
    {S::Arrival, 1, ANarrow, u"공간이 좁아 게이지 호스를 길게 빼서 연결했습니다."},
    {S::Arrival, 1, ANarrow, u"좁은 틈에서 작업해야 해서 공구를 쓰는 순서대로 미리 꺼내 두었습니다."},

    // What was measured before any work (0 pressure, 1 air temperatures, 2 reading).
    {S::Check, 0, 0, u"매니폴드 게이지를 저압 서비스 밸브에 물리고 운전해 보니 저압이 {low_before}kgf/cm²에 머물렀습니다."},
    {S::Check, 0, 0, u"명판에서 {gas} 냉매인 것을 확인하고 게이지를 연결하니 저압이 {low_before}kgf/cm² 정도였습니다."},
    {S::Check, 0, 0, u"냉방 운전을 10분쯤 돌린 뒤 저압을 재 보니 {low_before}kgf/cm²가 나왔습니다."},
    {S::Check, 0, 0, u"게이지를 연결해 보니 {gas} 장비인데 운전 중 저압이 {low_before}kgf/cm²밖에 되지 않았습니다."},
    {S::Check, 0, 0, u"저압 게이지 바늘은 {low_before}kgf/cm² 근처에서 더 올라가지 않았습니다."},
    {S::Check, 0, 0, u"{gas} 냉매가 들어간 장비였고, 운전 중 저압은 {low_before}kgf/cm²였습니다."},

    {S::Check, 1, 0, u"실내기 흡입구 온도는 {intake}도, 토출구 온도는 {out_before}도로 차이가 {diff_before}도밖에 나지 않았습니다."},
    {S::Check, 1, 0, u"온도계로 재 보니 실내기로 들어가는 공기가 {intake}도, 나오는 바람이 {out_before}도였습니다."},
    {S::Check, 1, 0, u"흡입 온도 {intake}도에 토출 온도 {out_before}도로, 온도 차가 {diff_before}도에 그쳤습니다."},
    {S::Check, 1, 0, u"실내기 바람은 {out_before}도로, 실내 공기 {intake}도와 {diff_before}도밖에 차이 나지 않았습니다."},
    {S::Check, 1, 0, u"토출구에 온도계를 대 보니 {out_before}도가 나왔고, 실내 공기는 {intake}도였습니다."},

    {S::Check, 2, PLeak, u"{gas} 장비에서 운전 중 저압이 {low_before}kgf/cm²라면 냉매가 꽤 빠진 상태라, 새는 곳을 찾는 일부터 시작했습니다."},
    {S::Check, 2, PLeak, u"정상이라면 {target}kgf/cm²는 나와야 하는데 {low_before}kgf/cm²뿐이라 단순 보충으로 끝낼 일이 아니었습니다."},
    {S::Check, 2, PLeak, u"온도 차가 {diff_before}도뿐이면 냉매가 많이 모자란 것이어서 누설 점검으로 바로 넘어갔습니다."},
    {S::Check, 2, PTop, u"정상 범위 {target}kgf/cm²보다 조금 낮은 {low_before}kgf/cm²라, 보충하기 전에 새는 곳이 있는지부터 확인했습니다."},
    {S::Check, 2, PTop, u"필터와 실외기 열교환기가 깨끗한 것을 보고 나니, 온도 차 {diff_before}도의 원인은 냉매 쪽으로 좁혀졌습니다."},
    {S::Check, 2, PTop, u"온도 차 {diff_before}도면 많이 빠진 상태는 아니었지만, {gas}를 더 넣기 전에 누설 여부부터 확인했습니다."},

    // The cause found (0) and what was said to the customer (1).
    {S::Cause, 0, PLeak | DetTool, u"누설 탐지기를 배관을 따라 움직이다 보니 {leak_spot}에서 경보음이 울렸습니다."},
    {S::Cause, 0, PLeak | DetTool, u"누설 탐지기로 연결부를 하나씩 훑어 가다가 {leak_spot}에서 반응을 찾았습니다."},
    {S::Cause, 0, PLeak | DetTool, u"탐지기를 {leak_spot}에 가져가자 바로 신호가 잡혔습니다."},
    {S::Cause, 0, PLeak | DetBubble, u"연결부마다 비눗물을 발라 보니 {leak_spot}에서 작은 거품이 계속 올라왔습니다."},
    {S::Cause, 0, PLeak | DetBubble, u"{leak_spot}에 비눗물을 바르자 거품이 천천히 부풀어 올랐습니다."},
    {S::Cause, 0, PLeak | DetBubble, u"비눗물로 연결부를 차례로 확인하다가 {leak_spot}에서 새는 곳을 찾았습니다."},
    {S::Cause, 0, PTop | DetTool, u"누설 탐지기로 {years}년 된 실내기와 실외기 연결부를 모두 훑었지만 반응은 없었습니다."},
    {S::Cause, 0, PTop | DetTool, u"탐지기를 서비스 밸브와 {years}년 된 배관 연결부마다 천천히 대 봤는데, 새는 곳은 나오지 않았습니다."},
    {S::Cause, 0, PTop | DetBubble, u"{years}년 동안 손댄 적 없는 연결부마다 비눗물을 발라 봤지만, 거품이 올라오는 곳은 없었습니다."},
    {S::Cause, 0, PTop | DetBubble, u"서비스 밸브와 배관 연결부에 비눗물을 발라 한참 지켜봤지만 새는 흔적은 보이지 않았습니다."},
    {S::Cause, 0, PTop | DetBubble, u"실내기 쪽 연결부부터 실외기 밸브까지 비눗물을 차례로 발라 봤는데, 거품이 이는 곳은 한 군데도 없었습니다."},

    {S::Cause, 1, PLeak, u"{leak_spot} 주변에는 냉매와 함께 빠져나온 기름 자국이 번져 있었고, {owner}께 그 자리를 직접 보여 드렸습니다."},
    {S::Cause, 1, PLeak, u"{leak_spot}를 그대로 두고 가스만 넣으면 다시 빠지기 때문에, 수리한 뒤 질소 가압과 진공을 거쳐 새로 충전하겠다고 말씀드렸습니다."},
    {S::Cause, 1, PLeak, u"{owner}께 누설 부위를 보여 드리고, 수리부터 한 뒤 명판 용량 {nameplate}에 맞춰 다시 채우기로 했습니다."},
    {S::Cause, 1, PLeak, u"휴대폰 사진으로 새는 자리를 찍어 {owner}께 보여 드렸고, 고친 다음 처음부터 {nameplate}만큼 다시 넣자는 데 뜻을 모았습니다."},
    {S::Cause, 1, PLeak, u"새는 자리를 그대로 두고 충전하면 돈만 들고 다시 약해지니, 먼저 수리부터 하겠다고 {owner}께 말씀드렸습니다."},
    {S::Cause, 1, PLeak, u"이 상태로 보충만 하면 한철도 못 가서 다시 빠질 자리라, {owner}께 수리 후 재충전을 권해 드렸습니다."},
    {S::Cause, 1, PTop, u"{top_cause}."},
    {S::Cause, 2, PTop | HInstall, u"새는 곳이 없으니 진공을 새로 잡을 필요는 없었고, 지금 {low_before}kgf/cm²인 저압이 {target}kgf/cm² 안에 들어올 때까지 모자란 만큼만 채우기로 했습니다."},
    {S::Cause, 2, PTop | HInstall, u"{owner}께 누설이 없다는 것을 말씀드리고, {low_before}kgf/cm²인 저압과 온도 차를 보면서 필요한 양만 채우기로 했습니다."},
    {S::Cause, 2, PTop | HSlow, u"배관을 열 일은 없어서 진공 없이, {low_before}kgf/cm²인 저압이 {target}kgf/cm² 안에 들어올 때까지 모자란 만큼만 채웠습니다."},

    // The repair of a leak: the refrigerant recovered (0), the joint mended (1).
    {S::Repair, 0, PLeak, u"저압이 {low_before}kgf/cm²까지 떨어져 있던 배관에서 남은 {gas} 냉매를 회수 장비로 모두 빼냈습니다."},
    {S::Repair, 0, PLeak, u"수리에 앞서 배관에 남은 냉매를 회수 용기로 옮겨 담았고, {leak_spot} 주변의 기름때도 닦아 냈습니다."},
    {S::Repair, 0, PLeak, u"{years}년 된 배관이라 연결부 주변을 살살 다루면서 남은 냉매부터 회수했습니다."},
    {S::Repair, 1, PLeak, u"이어서 {leak_fix}."},
    {S::Repair, 1, PLeak, u"그다음 {leak_fix}."},

    // Nitrogen pressure test: filled (0), held (1).
    {S::Nitrogen, 0, PLeak, u"수리한 배관에 질소를 {n2}kgf/cm²까지 채워 가압 테스트를 했습니다."},
    {S::Nitrogen, 0, PLeak, u"{leak_brief} 수리를 마친 배관에 질소 가압 테스트를 {n2}kgf/cm²로 걸었습니다."},
    {S::Nitrogen, 0, PLeak, u"수리를 마친 뒤 질소를 {n2}kgf/cm²까지 넣고 게이지를 잠갔습니다."},
    {S::Nitrogen, 0, PLeak, u"냉매를 넣기 전에 질소 용기를 연결해 배관 압력을 {n2}kgf/cm²까지 올려 두었습니다."},
    {S::Nitrogen, 1, PLeak, u"{hold} 동안 두고 봤지만 게이지는 {n2}kgf/cm²에서 움직이지 않았습니다."},
    {S::Nitrogen, 1, PLeak, u"{hold}이 지나도 압력이 {n2}kgf/cm² 그대로여서 누설이 잡힌 것을 확인했습니다."},
    {S::Nitrogen, 1, PLeak, u"게이지를 잠근 채 {hold}을 지켜봤는데, 바늘이 {n2}kgf/cm²에서 조금도 내려가지 않았습니다."},
    {S::Nitrogen, 1, PLeak, u"{hold}을 기다리는 동안 {leak_spot}에 비눗물을 다시 발라 봤는데 거품은 없었고, 게이지도 {n2}kgf/cm² 그대로였습니다."},

    // Vacuum: pumped (0), held (1).
    {S::Vacuum, 0, PLeak, u"{years}년 만에 처음 연 배관이라 수분이 들었을 수 있어, 질소를 빼낸 뒤 진공펌프로 {vac}분 동안 충분히 진공을 잡았습니다."},
    {S::Vacuum, 0, PLeak, u"가압 테스트를 마치고 질소를 천천히 빼낸 뒤, 진공펌프를 물려 {vac}분 동안 돌렸습니다."},
    {S::Vacuum, 0, PLeak, u"질소를 빼낸 다음에는 배관 안 수분을 없애려고 진공펌프를 {vac}분가량 돌렸습니다."},
    {S::Vacuum, 0, PLeak, u"배관 안에 남은 질소를 모두 날려 보낸 뒤 진공펌프를 연결해 {vac}분 동안 공기와 수분을 빼냈습니다."},
    {S::Vacuum, 0, PLeak, u"질소를 뺀 배관은 충전에 앞서 진공펌프로 {vac}분 넘게 공기와 수분을 뽑아냈습니다."},
    {S::Vacuum, 0, PLeak, u"{mended}가 압력을 버티는 것을 확인한 뒤 질소를 빼고, 진공은 {vac}분 동안 충분히 잡았습니다."},
    {S::Vacuum, 1, PLeak, u"진공 게이지가 {microns}미크론 아래로 내려간 뒤 펌프를 멈췄고, 밸브를 잠근 뒤에도 다시 올라오지 않았습니다."},
    {S::Vacuum, 1, PLeak, u"{microns}미크론까지 내려간 진공이 밸브를 잠그고 한동안 지켜봐도 그대로 유지됐습니다."},
    {S::Vacuum, 1, PLeak, u"진공이 잘 유지돼 배관 안에 수분이나 새는 곳이 남아 있지 않다고 판단했습니다."},

    // The charge: by weight to the nameplate after a repair, or a measured top-up (0); the
    // pressure it reached (1).
    {S::Charge, 0, PLeak, u"냉매통을 저울에 올리고 명판에 적힌 {nameplate}에 맞춰 {gas}를 채웠습니다."},
    {S::Charge, 0, PLeak, u"충전은 저울로 무게를 재면서 명판 기준 {nameplate}만큼 정확히 넣었습니다."},
    {S::Charge, 0, PLeak, u"명판에 적힌 충전량 {nameplate}에 맞춰 저울 눈금을 보며 {gas}를 넣었습니다."},
    {S::Charge, 0, PTop, u"게이지를 보면서 {gas}를 조금씩 나눠 넣었고, 모두 {charge} 정도가 들어갔습니다."},
    {S::Charge, 0, PTop, u"저울로 냉매통 무게를 확인하면서 {charge}가량을 천천히 보충했습니다."},
    {S::Charge, 0, PTop, u"한 번에 많이 넣지 않고 압력을 보면서 나눠 넣었더니 {charge} 정도가 들어갔습니다."},
    {S::Charge, 1, 0, u"충전 후 운전 중 저압은 {low_after}kgf/cm²로 {gas} 기준 범위 안에 들어왔습니다."},
    {S::Charge, 1, 0, u"저압이 {low_after}kgf/cm²까지 올라와 안정됐습니다."},
    {S::Charge, 1, 0, u"다 넣고 나니 저압이 {low_after}kgf/cm²에서 자리를 잡았습니다."},
    {S::Charge, 1, 0, u"운전 중 저압은 {low_after}kgf/cm²로, 정상 범위인 {target}kgf/cm² 안에 들었습니다."},

    // The test run: the numbers (0), what the customer felt (1).
    {S::TestRun, 0, 0, u"{run_min}분 정도 시운전한 뒤 다시 재 보니 토출 온도가 {out_after}도로 내려가, 흡입 온도 {intake}도와 {diff_after}도 차이가 났습니다."},
    {S::TestRun, 0, 0, u"시운전 {run_min}분 뒤 실내기 바람은 {out_after}도까지 내려갔고, 온도 차는 {diff_after}도가 됐습니다."},
    {S::TestRun, 0, 0, u"{run_min}분쯤 지나자 토출구 온도가 {out_after}도로 떨어졌고, 흡입 온도와의 차이는 {diff_after}도였습니다."},
    {S::TestRun, 0, 0, u"시운전을 {run_min}분 돌리고 재 보니 {diff_before}도였던 온도 차가 {diff_after}도로 벌어졌습니다."},
    {S::TestRun, 1, SHome, u"{owner}께서도 {room}에 나오는 바람이 확실히 달라졌다며 안심하셨습니다."},
    {S::TestRun, 1, SShop, u"손님 맞을 준비를 하시던 {owner}께서 매장 안이 금방 시원해졌다며 반가워하셨습니다."},
    {S::TestRun, 1, SOffice, u"{room}에 계시던 직원분들도 바람이 달라진 것을 바로 느끼셨습니다."},
    {S::TestRun, 1, SEdu, u"{owner}께서 오후 일정 전에 끝나서 다행이라고 하셨습니다."},
    {S::TestRun, 1, SFactory, u"{owner}께서 {room} 온도가 눈에 띄게 내려갔다고 확인해 주셨습니다."},
    {S::TestRun, 1, 0, u"{owner}께 토출구에 손을 대 보시게 했더니 확 달라진 바람을 바로 느끼셨습니다."},
    {S::TestRun, 1, 0, u"실외기 쪽 저압 배관에도 손을 대 보니 차갑게 땀이 맺혀, 냉매가 제대로 돌고 있었습니다."},
    {S::TestRun, 1, 0, u"{owner}께서 토출구에 손을 대 보시더니 아까와는 바람이 확실히 다르다고 하셨습니다."},
    {S::TestRun, 1, 0, u"{owner}께 토출구 바람을 직접 느껴 보시게 했더니 이제야 제대로 차갑다고 하셨습니다."},
    {S::TestRun, 1, 0, u"{owner}께서 {out_after}도 바람이면 이제 한낮에도 버틸 만하겠다며 웃으셨습니다."},
    {S::TestRun, 1, 0, u"처음 왔을 때와 달리 실내기 앞에 서 있기만 해도 서늘한 바람이 느껴졌습니다."},
    {S::TestRun, 1, 0, u"{owner}께서 온도계 숫자를 직접 확인하시고는 그제야 마음을 놓으셨습니다."},
    {S::TestRun, 1, 0, u"시운전 {run_min}분 동안 실외기 소리와 진동에도 이상이 없었습니다."},

    // Advice that fits the site and the unit (at most two).
    {S::Advice, 0, LRoof, u"오늘처럼 {temp_out}도인 날에도 옥상 바닥은 50도를 훌쩍 넘기니, 실외기 앞뒤로 물건을 쌓지 말고 바람이 잘 빠지게 해 주세요."},
    {S::Advice, 0, LRoof, u"옥상 실외기 주변에 자재나 화분을 두면 뜨거운 바람이 다시 빨려 들어가니, 앞뒤로 1m쯤은 비워 두시는 것이 좋습니다."},
    {S::Advice, 0, LRoof, u"옥상은 그늘이 없어 실외기가 쉽게 달아오르니, 한낮에는 실외기 위에 그늘막을 두되 바람이 나가는 앞쪽은 막지 마세요."},
    {S::Advice, 0, LRoof, u"옥상 실외기는 비바람에 날아온 비닐이나 낙엽이 열교환기에 붙기 쉬우니, 여름 전에 한 번 둘러봐 주세요."},
    {S::Advice, 0, LRoof, u"볕을 그대로 받는 옥상 실외기는 열교환기가 먼지로 막히면 금세 힘이 부치니, 철마다 한 번 물청소를 받아 두시면 좋습니다."},
    {S::Advice, 0, LRoof, u"옥상 바닥은 한여름에 기온보다 20도 넘게 뜨거워지니, 실외기 주변에 물건을 두지 말고 바람길을 열어 두시는 것이 좋습니다."},
    {S::Advice, 0, LRoof, u"{top_floor}층 옥상처럼 볕을 그대로 받는 실외기는 주변을 비워 바람길을 열어 두시는 것이 좋습니다."},
    {S::Advice, 0, LRoom, u"실외기실 루버 창은 에어컨을 켤 때 꼭 열어 두셔야 뜨거운 바람이 빠져나갑니다."},
    {S::Advice, 0, LRail | LWindow, u"실외기 주변에 화분이나 짐을 두면 열이 빠지지 못하니 앞쪽은 비워 두시는 편이 좋습니다."},
    {S::Advice, 0, LSide, u"건물 옆 실외기는 낙엽이나 비닐이 잘 붙으니 가끔 앞쪽 열교환기를 살펴봐 주세요."},
    {S::Advice, 0, LCeil, u"천장 점검구 주변에 물 자국이 보이면 배수나 배관 문제일 수 있으니 바로 알려 주세요."},
    {S::Advice, 1, SHome, u"{years}년 쓰신 {unit}인 만큼, 외출할 때 껐다가 들어와서 세게 트는 것보다 적당한 온도로 켜 두는 편이 실외기에 무리가 덜 갑니다."},
    {S::Advice, 1, SHome, u"{years}년 쓰신 {unit}라면 필터는 2주에 한 번 정도 물로 씻어 주시는 것이 좋습니다."},
    {S::Advice, 1, SShop, u"출입문을 자주 여닫는 매장은 설정 온도를 너무 낮추기보다 바람 세기를 올려 쓰시는 편이 낫습니다."},
    {S::Advice, 1, SOffice, u"퇴근할 때 바로 끄기보다 송풍으로 10분쯤 말려 주시면 냄새와 곰팡이를 줄일 수 있습니다."},
    {S::Advice, 1, SEdu, u"사람이 많이 머무는 {room}은 필터가 빨리 막히니 한 달에 두 번은 청소해 주세요."},
    {S::Advice, 1, SFactory, u"{room}은 먼지가 많아 실외기 열교환기가 빨리 막히니 철마다 한 번씩 물청소를 해 주시는 것이 좋습니다."},
    {S::Advice, 1, PLeak, u"{mended}가 잘 버티는지 보시려면, 한두 주 뒤에도 오늘처럼 찬 바람이 나오는지 토출구에 손을 대 느껴 봐 주세요."},
    {S::Advice, 1, PLeak, u"혹시 몇 주 안에 바람이 다시 미지근해진다면 {mended} 쪽부터 다시 살펴볼 테니 바로 연락 주세요."},
    {S::Advice, 1, PLeak, u"오늘 {out_after}도까지 내려간 바람이 한두 주 뒤에도 비슷하게 나오는지 가끔 손으로 느껴 봐 주세요."},
    {S::Advice, 1, PLeak, u"수리한 자리는 오늘 {n2}kgf/cm² 질소로 확인했으니, 바람이 다시 약해지는 일이 없다면 따로 신경 쓰실 것은 없습니다."},
    {S::Advice, 1, PLeak, u"{mended} 주변에 기름 자국이 다시 번지면 새는 신호이니, 그때는 사진 한 장 찍어 보내 주세요."},
    {S::Advice, 1, PLeak, u"한번 샌 적이 있는 에어컨이니, 올여름이 끝날 때까지 바람 온도가 오늘과 같은지 가끔 손으로 느껴 봐 주세요."},
    {S::Advice, 1, PLeak, u"{mended}는 오늘 질소로 확인했지만, 한여름 내내 바람이 처음처럼 차가운지 한 번씩 살펴봐 주시면 좋습니다."},
    {S::Advice, 1, PTop | HInstall, u"이번에 채운 {charge}가량이 몇 달 안에 다시 모자라면, 그때는 누설 점검을 한 번 더 받아 보셔야 합니다."},
    {S::Advice, 1, PTop | HInstall, u"처음부터 모자랐던 양을 이번에 채웠으니, 설치 때보다 오히려 시원하게 쓰실 수 있습니다."},
    {S::Advice, 1, PTop | HInstall, u"설치 때 모자랐던 양을 채운 것이라 다시 줄 일은 없지만, 다음 여름 시작 전에 한 번 점검을 받아 보시면 안심하실 수 있습니다."},
    {S::Advice, 1, PTop | HSlow, u"다시 재 보기로 한 날까지 바람이 미지근해지면 기다리지 마시고 바로 연락 주세요."},
    {S::Advice, 1, PTop | HSlow, u"다시 들르기로 한 날 전이라도 찬바람이 약해지는 느낌이 들면 미루지 말고 알려 주세요. 그만큼 새는 양이 많다는 뜻입니다."},
    {S::Advice, 1, PTop | HSlow, u"약속한 재점검 때 압력이 그대로면 한시름 놓으셔도 되고, 줄었다면 그때는 배관을 열어 새는 곳을 찾아야 합니다."},
    {S::Advice, 1, PTop | HSlow, u"재점검 전까지는 평소처럼 쓰시되, 바람이 예전처럼 미지근해지는지만 가끔 손으로 느껴 봐 주세요."},
    {S::Advice, 1, UMulti | UCeil, u"실내기가 여러 대라면 한 대만 약한지, 모두 약한지 알려 주시면 원인을 더 빨리 찾을 수 있습니다."},

    // The closing: time and cost (0), after-service (1), last word (2).
    {S::Closing, 0, 0, u"{arrive}에 시작한 작업은 {took} 걸렸고, {cost_clause}."},
    {S::Closing, 0, 0, u"{r} 현장 작업은 {took} 걸렸고, {cost_clause}."},
    {S::Closing, 0, PLeak, u"누설 수리부터 {nameplate} 충전까지 {took} 걸렸고, {cost_clause}."},
    {S::Closing, 0, PTop, u"점검부터 {charge} 보충까지 {took} 걸렸고, {cost_clause}."},
    {S::Closing, 1, 0, u"{as_line}"},
    {S::Closing, 2, 0, u"{r}에서 에어컨이 예전만큼 시원하지 않다면 참지 마시고 편하게 문의해 주세요."},
    {S::Closing, 2, 0, u"{r} 인근에서 {sym_says}는 증상이 있다면 가스부터 넣기보다 압력 점검을 먼저 받아 보시는 것이 빠릅니다."},
    {S::Closing, 2, 0, u"{r}의 {site} 현장도 이렇게 원인을 찾고 마무리했습니다."},
    {S::Closing, 2, 0, u"오늘 {r} 이야기는 여기까지입니다."},
    {S::Closing, 2, 0, u"이상으로 {r} {site}에서 진행한 {unit} 작업을 마칩니다."},
    {S::Closing, 2, 0, u"{r} 주변에서 {unit} 냉방이 약해졌다면 언제든 상담해 드리겠습니다."},

    // 칼럼형: what a reader should know.
    {S::Explain, 0, 0, u"{gas} 장비에는 {gas}만 넣을 수 있고 다른 냉매를 섞을 수 없어서, 이번 {unit}도 충전 전에 명판부터 확인했습니다."},
    {S::Explain, 0, 0, u"{gas} 장비의 운전 중 저압은 보통 {target}kgf/cm² 사이이고, 실내기 흡입과 토출 온도 차는 8~12도 정도면 정상입니다."},
    {S::Explain, 1, PLeak, u"냉매는 엔진오일처럼 닳아 없어지는 소모품이 아닙니다. 줄었다면 어딘가로 새고 있다는 뜻이라 누설 점검이 먼저입니다."},
    {S::Explain, 1, PLeak, u"누설을 고친 뒤 진공을 충분히 잡지 않으면 배관 안에 남은 공기와 수분 때문에 냉방이 다시 떨어질 수 있습니다."},
    {S::Explain, 1, PTop, u"압력만 보고 넣으면 바깥 온도에 따라 과충전이 되기 쉬워서, 온도 차를 함께 보면서 조금씩 넣는 것이 안전합니다."},
    {S::Explain, 1, PTop | HSlow, u"새는 곳이 당장 보이지 않아도 몇 해 잘 쓰던 에어컨의 냉매가 줄었다면 미세 누설일 수 있어서, 보충 뒤 압력을 한 번 더 재 보는 것이 순서입니다."},
    {S::Explain, 1, PTop | HInstall, u"이번처럼 새는 곳이 없는데도 {diff_before}도밖에 온도 차가 나지 않는다면 설치 때의 충전량부터 의심해 볼 만합니다."},
    {S::Explain, 1, G22, u"R-22는 생산이 줄어 값이 오르고 있어서, 새는 곳을 잡지 않고 보충만 되풀이하면 비용 부담이 커집니다."},
    {S::Explain, 1, G32, u"R-32 장비는 들어가는 냉매 양이 적어서 조금만 빠져도 냉방 차이가 크게 느껴집니다."},

    // 비교설명형: a top-up and a full recharge set side by side.
    {S::Compare, 0, 0, u"보충은 새는 곳이 없을 때 모자란 양만 채우는 작업이고, 재충전은 냉매를 모두 빼고 진공을 잡은 뒤 명판 용량대로 다시 넣는 작업입니다."},
    {S::Compare, 0, 0, u"보충과 재충전은 비슷해 보여도, 누설이 있었는지에 따라 어느 쪽이 맞는지가 갈립니다."},
    {S::Compare, 1, PLeak, u"이번 {unit}처럼 누설이 있었던 경우에는 보충이 아니라 수리 뒤 재충전이 맞습니다."},
    {S::Compare, 1, PTop, u"이번처럼 새는 곳이 없고 모자란 양이 {charge} 정도라면 보충으로 충분합니다."},

    // 광고형: why to call this business.
    {S::Pitch, 0, 0, u"저희는 충전 전에 반드시 누설부터 확인하고, 냉매는 저울로 계량해서 넣습니다."},
    {S::Pitch, 0, 0, u"작업 전후의 압력과 온도를 그 자리에서 보여 드리기 때문에 무엇이 달라졌는지 직접 확인하실 수 있습니다."},
    {S::Pitch, 1, 0, u"{r} 지역은 당일 방문이 가능한 날이 많으니 편하게 일정 문의해 주세요."},
    {S::Pitch, 1, 0, u"누설 수리부터 충전까지 한 번에 맡기실 수 있어 {r}에서도 찾아 주시는 분이 많습니다."},

    // 상담유도형: what to say when calling.
    {S::CallLead, 0, 0, u"전화 주실 때 에어컨 종류와 설치 연수, 실외기 위치만 알려 주시면 필요한 장비를 챙겨 한 번에 작업할 수 있습니다."},
    {S::CallLead, 0, 0, u"{sym_says}는 증상이라면 더 쓰시기 전에 먼저 연락 주세요. 냉매가 모자란 채로 오래 돌리면 압축기에 무리가 갑니다."},
    {S::CallLead, 1, 0, u"{r} 인근이라면 통화로 증상을 들은 뒤 방문 시간을 바로 잡아 드립니다."},
    {S::CallLead, 1, 0, u"사진 한 장만 보내 주셔도 실외기 위치와 필요한 장비를 미리 가늠할 수 있습니다."},

    // 권유형: a recommendation in the closing.
    {S::Recommend, 0, 0, u"냉방이 약하다고 느껴지면 한여름이 오기 전에 압력 점검부터 받아 보시길 권해 드립니다."},
    {S::Recommend, 0, 0, u"작업을 마친 뒤에도 여름이 시작될 무렵 한 번씩 점검을 받아 보시길 권합니다."},

    // FAQ questions (answers are the step sentences).
    {S::FaqCause, 0, PLeak, u"Q. 냉방이 약해진 원인은 무엇이었나요?"},
    {S::FaqCause, 0, PLeak, u"Q. 가스가 왜 부족해졌나요?"},
    {S::FaqCause, 0, 0, u"Q. 새는 곳이 있었나요?"},
    {S::FaqWork, 0, PLeak, u"Q. 어떤 순서로 작업했나요?"},
    {S::FaqWork, 0, PLeak, u"Q. 수리 뒤 충전은 어떻게 했나요?"},
    {S::FaqWork, 0, PTop, u"Q. 보충은 얼마나, 어떻게 했나요?"},
    {S::FaqWork, 0, PTop, u"Q. 진공 작업 없이 보충해도 괜찮은가요?"},
    {S::FaqResult, 0, 0, u"Q. 작업 후 얼마나 시원해졌나요?"},
    {S::FaqResult, 0, 0, u"Q. 충전 후 수치는 어떻게 달라졌나요?"},
    {S::FaqCost, 0, 0, u"Q. 작업 시간과 비용은 어떻게 되나요?"},
    {S::FaqCost, 0, 0, u"Q. 시간은 얼마나 걸리고 비용은 어떻게 정하나요?"},

    // 고객 후기: the same job told by the customer.
    {S::CvInquiry, 0, 0, u"{since} {my_place} {brand_unit}이 영 시원하지 않아서 {r} 근처 업체를 찾아 연락드렸어요."},
    {S::CvInquiry, 0, 0, u"{years}년 쓴 {brand_unit}이 {since} 이상해서 {r}에서 가스 충전하는 곳을 찾았어요."},
    {S::CvInquiry, 0, 0, u"낮 기온이 {temp_out}도까지 오르는데 {my_place} {brand_unit}이 제 역할을 못 해서 급하게 전화드렸어요."},
    {S::CvInquiry, 0, 0, u"{r}에서 {years}년째 쓰는 {brand_unit}에서 {sym_says}는 느낌이라 업체를 알아봤어요."},
    {S::CvInquiry, 0, 0, u"{since} {my_place} {brand_unit} 바람이 시원찮아서, {r} 근처 가스 충전 업체에 문의했어요."},
    {S::CvInquiry, 1, 0, u"{sym_says}는 게 제일 마음에 걸렸어요."},
    {S::CvInquiry, 1, 0, u"무엇보다 {sym_says}는 점이 걱정이었어요."},
    {S::CvInquiry, 2, 0, u"희망 온도를 낮춰도 소용이 없어서 한낮에는 정말 힘들었어요."},
    {S::CvInquiry, 2, 0, u"희망 온도를 제일 낮게 해 놔도 {my_place} 안이 식지 않아서 답답했어요."},
    {S::CvInquiry, 2, 0, u"에어컨을 켜 놔도 선풍기를 같이 돌려야 할 정도였어요."},
    {S::CvInquiry, 3, 0, u"전화로 증상을 말씀드렸더니 {visit_day} {arrive} 오시겠다고 바로 일정을 잡아 주셨어요."},
    {S::CvVisit, 0, 0, u"{tech_subj} {arrive} 오셔서 먼저 게이지를 연결해 압력을 재 보셨는데, 저압이 {low_before}kgf/cm²라고 하셨어요."},
    {S::CvVisit, 0, 0, u"{tech_subj} 오시자마자 실외기에 게이지를 물려 보시더니 저압이 {low_before}kgf/cm²밖에 안 나온다고 알려 주셨어요."},
    {S::CvVisit, 0, 0, u"{tech_subj} 약속한 {arrive}에 맞춰 오셔서 실외기부터 보시고 게이지로 재니 저압이 {low_before}kgf/cm²였어요."},
    {S::CvVisit, 1, 0, u"온도계로 재 보니 바람 온도가 {out_before}도라서 실내 공기와 {diff_before}도밖에 차이가 안 났대요."},
    {S::CvVisit, 1, 0, u"들어가는 공기는 {intake}도인데 나오는 바람이 {out_before}도라, 정상이면 8도 넘게 차이가 나야 한다고 설명해 주셨어요."},
    {S::CvVisit, 1, 0, u"실내기 바람도 온도계로 재 주셨는데, {out_before}도로 생각보다 미지근했어요."},
    {S::CvWork, 0, PLeak, u"비눗물과 탐지기로 찾아보시더니 {leak_spot}에서 가스가 새고 있었다고 직접 보여 주셨고, 남은 가스를 회수 장비로 빼낸 다음 그 자리를 고쳐 주셨어요."},
    {S::CvWork, 0, PLeak, u"원인은 {leak_spot} 누설이었고, 그냥 가스만 넣으면 또 빠진다고 남은 가스를 먼저 빼낸 뒤 수리부터 해 주셨어요."},
    {S::CvWork, 0, PLeak, u"새는 곳은 {leak_spot}였는데, 보충만 하면 돈만 버린다고 하시면서 남은 가스를 회수한 뒤 그 자리부터 손봐 주셨어요."},
    {S::CvWork, 0, PLeak, u"기름 자국이 번진 {leak_spot}를 사진으로 찍어 보여 주셨고, 남은 가스를 빼낸 다음 수리를 시작하셨어요."},
    {S::CvWork, 1, PLeak, u"고친 뒤에는 질소를 {n2}kgf/cm²까지 넣고 {hold} 동안 압력이 그대로인지 보시고, 진공도 {vac}분 동안 잡아 주셨어요."},
    {S::CvWork, 1, PLeak, u"수리 후 질소를 넣고 {hold} 동안 압력이 떨어지지 않는 걸 확인하고, 진공을 {vac}분 잡은 다음에 충전하시더라고요."},
    {S::CvWork, 2, PLeak, u"가스는 저울에 올려서 명판에 적힌 {nameplate}만큼 정확히 넣어 주셨어요."},
    {S::CvWork, 2, PLeak, u"충전할 때도 저울을 보면서 명판 용량 {nameplate}에 딱 맞추시는 게 믿음이 갔어요."},
    {S::CvWork, 2, PLeak, u"마지막에 {gas}를 넣을 때는 저울 눈금이 {nameplate}에 이를 때까지 조금씩 나눠 넣으셨어요."},
    {S::CvWork, 0, PTop, u"새는 곳이 있는지 연결부를 하나하나 확인해 주셨는데 다행히 누설은 없었어요."},
    {S::CvWork, 0, PTop | HInstall, u"누설부터 꼼꼼히 봐 주셨고, 새는 곳은 없다고 하셨어요. 설치할 때부터 냉매가 조금 모자랐던 것 같다고 하시더라고요."},
    {S::CvWork, 0, PTop | HSlow, u"누설부터 꼼꼼히 봐 주셨는데 그날은 새는 곳이 안 보였고, 아주 조금씩 새는 걸 수도 있으니 {recheck} 뒤에 압력을 다시 재 보자고 하셨어요."},
    {S::CvWork, 1, PTop, u"그래서 압력을 보면서 {gas}를 {charge} 정도만 조금씩 보충해 주셨어요."},
    {S::CvWork, 1, PTop, u"모자란 양만 채우면 된다고 하시면서 {charge}가량을 천천히 넣어 주셨어요."},
    {S::CvResult, 0, 0, u"{run_min}분쯤 틀어 두니 {out_before}도였던 바람이 {out_after}도까지 내려가서 확실히 시원해졌어요."},
    {S::CvResult, 0, 0, u"작업 뒤에는 {low_before}kgf/cm²였던 저압이 {low_after}kgf/cm²로 올라왔고, 온도 차도 {diff_before}도에서 {diff_after}도로 벌어졌다고 설명해 주셨어요."},
    {S::CvResult, 1, 0, u"게이지 숫자가 바뀌는 걸 직접 보여 주셔서 뭐가 달라졌는지 바로 알 수 있었어요."},
    {S::CvResult, 1, 0, u"시간은 {took} 걸렸고, 비용도 미리 설명해 주신 대로였어요."},
    {S::CvResult, 0, 0, u"시운전 {run_min}분 만에 {out_before}도던 바람이 {out_after}도로 내려가니 {my_place}이 금방 시원해졌어요."},
    {S::CvResult, 1, 0, u"{took} 걸린 작업이었는데, 끝나고 나서 수치를 정리해서 다시 설명해 주셨어요."},
    {S::CvTip, 0, 0, u"{years}년 쓴 에어컨이라 필터는 2주에 한 번 정도 물로 씻어 주라고 알려 주셨어요."},
    {S::CvTip, 0, LRoof | LSide, u"실외기 앞은 비워 둬야 열이 잘 빠진다고 하셔서, 근처에 쌓아 둔 짐도 치웠어요."},
    {S::CvTip, 0, LRoom, u"실외기실 루버 창은 에어컨을 켤 때 꼭 열어 두라고 하셔서 그 뒤로는 늘 열어 둬요."},
    {S::CvTip, 0, LRail | LWindow, u"창밖 실외기 주변에 화분을 두면 열이 안 빠진다고 하셔서 바로 옮겼어요."},
    {S::CvTip, 1, PTop | HInstall, u"새는 곳이 없는데도 몇 달 안에 다시 약해지면, 그때는 꼭 누설 점검을 받으라고 하셨어요."},
    {S::CvTip, 1, PTop | HSlow, u"다시 재 보기로 한 날 전에 바람이 미지근해지면 바로 연락하라고 하셨어요."},
    {S::CvTip, 1, PLeak, u"고친 자리가 잘 버티는지 한두 주 뒤에 바람이 {out_after}도 안팎으로 나오는지 느껴 보라고 하셨어요."},
    {S::CvClose, 0, 0, u"{r}에서 에어컨 가스 문제로 고민하시는 분들께 추천드려요."},
    {S::CvClose, 0, 0, u"올여름은 {my_place} 에어컨 걱정 없이 지낼 수 있을 것 같아요."},
    {S::CvClose, 0, 0, u"다음에도 {unit}에 문제가 생기면 다시 연락드리려고요."},
    {S::CvClose, 0, 0, u"{r} 근처에서 {unit} 냉방이 약해졌다면 참지 말고 점검부터 받아 보세요."},
    {S::CvCall, 0, 0, u"저희처럼 {sym_says}면 혼자 고민하지 마시고 먼저 전화로 상담받아 보세요."},
    {S::CvCall, 0, 0, u"{r} 근처라면 전화로 증상만 말씀드려도 필요한 장비를 챙겨 오시니 먼저 상담해 보세요."},
    // A review's FAQ (question and answer in one line), what the customer learned, and the
    // comparison the technician explained.
    {S::CvFaq, 0, PLeak, u"Q. 가스만 넣으면 안 되나요? A. 저도 그렇게 물어봤는데, 새는 곳을 그대로 두면 넣은 가스가 또 빠진다고 하셨어요."},
    {S::CvFaq, 0, PTop | HInstall, u"Q. 새는 곳이 없는데 왜 부족했나요? A. 설치할 때 배관 길이만큼 냉매를 더 넣지 않아 처음부터 조금 모자랐던 거래요."},
    {S::CvFaq, 0, PTop | HSlow, u"Q. 새는 곳이 없다는데 왜 줄었나요? A. 그날 장비로는 안 잡힐 만큼 아주 조금씩 샐 수 있어서, {recheck} 뒤에 압력을 다시 재 보기로 했어요."},
    {S::CvFaq, 1, 0, u"Q. 시간은 얼마나 걸렸나요? A. {took} 걸렸고, 비용은 작업 전에 미리 설명해 주신 대로였어요."},
    {S::CvFaq, 1, 0, u"Q. 작업 뒤 얼마나 달라졌나요? A. 바람 온도가 {out_before}도에서 {out_after}도로 내려갔고, 저압도 {low_before}에서 {low_after}kgf/cm²가 됐어요."},
    {S::CvExplain, 0, 0, u"기사님 말씀으로는 냉매는 엔진오일처럼 닳아 없어지는 게 아니라서, 줄었다면 어딘가 새고 있다는 뜻이래요."},
    {S::CvExplain, 0, 0, u"이번에 알게 된 건데, {gas} 장비에는 {gas}만 넣을 수 있고 다른 냉매를 섞으면 안 된대요."},
    {S::CvExplain, 1, 0, u"정상이면 실내기로 들어가는 공기와 나오는 바람이 8~12도쯤 차이 난다고 해서, 앞으로는 저도 그걸 기준으로 보려고요."},
    {S::CvExplain, 1, G22, u"R-22는 생산이 줄어 값이 오르고 있어서, 새는 곳을 안 잡고 보충만 되풀이하면 비용이 커진대요."},
    {S::CvCompare, 0, 0, u"보충과 재충전의 차이도 설명해 주셨는데, 보충은 모자란 양만 채우는 거고 재충전은 다 빼고 진공을 잡은 뒤 명판 용량대로 다시 넣는 거래요."},
    {S::CvCompare, 1, PLeak, u"저희처럼 새는 곳이 있었던 경우에는 보충이 아니라 수리 뒤 재충전이 맞는 거라고 하셨어요."},
    {S::CvCompare, 1, PTop, u"저희는 새는 곳이 없어서 모자란 {charge}만 채우는 보충으로 충분했어요."},
    {S::CvPitch, 0, 0, u"누설부터 찾아 주고 저울로 정확히 넣어 주는 곳이라 믿고 맡길 만했어요."},
    {S::CvPitch, 0, 0, u"수치를 다 보여 주면서 작업하시니 {r}에서 다시 맡긴다면 여기로 할 거예요."},
};

// Each heading gives a step, a flag and a text. Every entry flagged true carries at least one mark
// ({r}, {job}, {unit} or {gas}), and every entry flagged false is plain text. Headings have no tag
// mask, so the same heading can head a leak job or a top-up job. VacCharge and Work appear here
// but in no LINES entry. No heading names Recommend, a Faq step or a Cv step.
const StoryHeading HEADINGS[] = {
    {S::Inquiry, false, u"문의 내용"}, {S::Inquiry, false, u"어떤 증상이었나"}, {S::Inquiry, false, u"접수된 증상"},
    {S::Arrival, false, u"현장 도착"}, {S::Arrival, false, u"도착 후 확인"},
    {S::Check, false, u"작업 전 측정"}, {S::Check, false, u"압력과 온도 확인"}, {S::Check, false, u"먼저 잰 수치"},
    {S::Cause, false, u"원인 확인"}, {S::Cause, false, u"누설 점검 결과"}, {S::Cause, false, u"찾아낸 원인"},
    {S::Repair, false, u"누설 부위 수리"}, {S::Repair, false, u"새는 곳 보수"},
    {S::Nitrogen, false, u"질소 가압 테스트"}, {S::Nitrogen, false, u"수리 후 가압 확인"},
    {S::Vacuum, false, u"진공 작업"}, {S::Vacuum, false, u"진공 잡기"},
    {S::Charge, false, u"냉매 충전"}, {S::Charge, false, u"충전량 맞추기"},
    {S::TestRun, false, u"시운전 결과"}, {S::TestRun, false, u"작업 후 측정"},
    {S::Advice, false, u"사용 팁"}, {S::Advice, false, u"관리 요령"},
    {S::Closing, false, u"마무리"}, {S::Closing, false, u"시간과 비용"},
    {S::Explain, false, u"알아 두면 좋은 점"}, {S::Explain, false, u"냉매 이야기"},
    {S::Compare, false, u"보충과 재충전의 차이"},
    {S::CallLead, false, u"상담 안내"}, {S::CallLead, false, u"문의 전에"},
    {S::Pitch, false, u"저희 작업 방식"},
    {S::VacCharge, false, u"진공과 충전"}, {S::VacCharge, false, u"진공 후 충전"},
    {S::VacCharge, true, u"{gas} 진공 후 충전"},
    {S::Work, false, u"작업 과정"}, {S::Work, false, u"수리와 충전"}, {S::Work, true, u"{r} {job} 작업 과정"},
    {S::Inquiry, true, u"{r} {job} 문의 내용"}, {S::Inquiry, true, u"{r} {unit} 증상"},
    {S::Check, true, u"{gas} 저압 측정"}, {S::Check, true, u"{unit} 압력과 온도"},
    {S::Cause, true, u"{unit} 냉방 약화 원인"}, {S::Cause, true, u"{r} 현장 원인 확인"},
    {S::Charge, true, u"{gas} 충전 과정"}, {S::TestRun, true, u"{job} 후 결과"},
    {S::Closing, true, u"{r} {job} 비용 안내"}, {S::Advice, true, u"{unit} 관리 팁"},
};

// Title topics: slot 0 a noun phrase, 1 a clause (after a comma or a dash only), 2 words
// that stand before the service word ("아파트 벽걸이" + "에어컨 가스충전").
const StoryLine TOPICS[] = {
    {S::Cause, 0, PLeak, u"{leak_brief} 누설 수리"},
    {S::Cause, 0, PLeak, u"새는 곳 찾아 수리한 현장"},
    {S::Cause, 0, PLeak, u"누설 수리와 질소 가압"},
    {S::Cause, 0, PTop, u"누설 없는 것 확인"},
    {S::Cause, 0, PTop, u"모자란 양만 채운 현장"},
    {S::Check, 1, 0, u"저압 {low_before}에서 {low_after}로"},
    {S::Check, 1, 0, u"온도 차 {diff_before}도에서 {diff_after}도로"},
    {S::Check, 1, 0, u"{sym_title}, 압력부터 쟀습니다"},
    {S::Cause, 1, PLeak, u"누설 잡고 진공까지"},
    {S::Cause, 1, PLeak, u"{leak_brief} 누설, 질소 가압까지"},
    {S::Charge, 0, PLeak, u"명판 용량대로 저울 계량"},
    {S::Check, 0, 0, u"압력과 온도로 찾은 냉매 부족"},
    {S::TestRun, 0, 0, u"시운전까지 확인한 현장"},
    {S::TestRun, 1, 0, u"토출 온도 {out_before}도에서 {out_after}도로"},
    {S::Check, 1, 0, u"{gas} 저압부터 쟀습니다"},
    {S::Inquiry, 2, 0, u"{brand_short}"},
    {S::Inquiry, 2, 0, u"{site} {unit_short}"},
    {S::Inquiry, 2, 0, u"{years}년 된 {unit_short}"},
    {S::Inquiry, 2, 0, u"{gas} {unit_short}"},
    // Slot 3: questions the body answers, for question titles.
    {S::Cause, 3, PLeak, u"새는 곳 두고 가스만 넣으면 될까요?"},
    {S::Cause, 3, PLeak, u"{leak_brief} 누설, 어떻게 고쳤을까요?"},
    {S::Cause, 3, PTop | HInstall, u"새는 곳 없는데 냉방이 약했던 이유는?"},
    {S::Cause, 3, PTop | HSlow, u"새는 곳이 안 보이면 가스만 채워도 될까요?"},
    {S::Check, 3, 0, u"저압 {low_before}이면 냉매 부족일까요?"},
    {S::Check, 3, 0, u"온도 차 {diff_before}도, 정상일까요?"},
    {S::Inquiry, 3, 0, u"{years}년 된 {unit_short}, 냉매만 채우면 될까요?"},
    {S::Check, 3, 0, u"{sym_title}, 무엇부터 봐야 할까요?"},
};

} // namespace

// Returns LINES. The table sits in the unnamed namespace, so this accessor is the only way other
// files reach it. The table does not fill every step and slot for every job. Each Repair, Nitrogen
// and Vacuum line carries PLeak, and each Cause slot 2 line carries PTop with HInstall or HSlow,
// so a job without those tags finds no sentence there. Some lines are a bare mark. "{top_cause}."
// supplies the closing period itself, while "{as_line}" adds nothing around its value.
std::span<const StoryLine> story_lines()
{
    // The array converts to a span whose length comes from the array bound, so adding a line needs
    // no count kept in step. The span keeps declaration order, and that order is not sorted by
    // slot. CvWork slot 0 PTop lines follow slot 2 PLeak lines, and a CvResult slot 0 line follows
    // slot 1 lines. Readers therefore have to select by step and slot, not by position.
    return LINES;
}

// Returns HEADINGS as a read-only span. The array has static storage duration, so the span stays
// valid for the whole run.
std::span<const StoryHeading> story_headings()
{
    return HEADINGS;
}

// Returns TOPICS, which reuse StoryLine but give the slot its title meaning. Slot 2 entries are
// all filed under Inquiry and use the short marks {brand_short} and {unit_short}. Title lines use
// {sym_title} where body lines use {sym_says}. Pressures in topics such as "저압 {low_before}에서
// {low_after}로" carry no unit. No topic ends with a period, and every slot 3 topic ends with a
// question mark.
std::span<const StoryLine> title_topics()
{
    // The order here is loose too. Slot 1 Check and Cause topics come before the later slot 0
    // Charge, Check and TestRun topics, so callers filter by slot.
    return TOPICS;
}

} // namespace brevanta
